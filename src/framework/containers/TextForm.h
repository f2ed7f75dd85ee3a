#pragma once

#include <fmt/format.h>

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace Orlo::Core {

// The text form the framework's containers print their elements with: text as it is,
// flags as "True"/"False", numbers in their shortest form, and anything with a
// ToString() member through it.
template <typename T>
std::string TextOf(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (requires {
                             { value.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return value.ToString();
    } else {
        return fmt::format("{}", value);
    }
}

}  // namespace Orlo::Core
