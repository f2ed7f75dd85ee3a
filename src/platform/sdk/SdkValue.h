#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The values the SDK layers accept: what an analytics parameter can hold. std::monostate is an
// explicit null (a purchase parameter whose value was not text, for instance).
namespace Platform::Sdk {

using Value = std::variant<std::monostate, std::int32_t, float, bool, std::string>;

// Named values in the order the caller gave them.
using Properties = std::vector<std::pair<std::string, Value>>;

}  // namespace Platform::Sdk
