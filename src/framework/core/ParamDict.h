#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/Value.h"

namespace Orlo::Core {

// One analytics parameter value: a 32-bit integer, a 32-bit float, a boolean or a text.
// std::monostate is the null value: the parameter is not sent.
using ParamValue = std::variant<std::monostate, std::int32_t, float, bool, std::string>;

// Analytics parameters: an insertion-ordered map from a text name to a ParamValue.
class ParamDict {
public:
    using Entry = std::pair<std::string, ParamValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    ParamDict() = default;
    // Entries added in order with Add (a repeated name raises DuplicateKeyError).
    ParamDict(std::initializer_list<Entry> entries);

    // Adds a new name; DuplicateKeyError when the name is present already (the map is unchanged).
    void Add(std::string key, ParamValue value);
    // Replaces the value in place or appends the name.
    void Set(std::string key, ParamValue value);
    bool Remove(std::string_view key);
    void Clear() { entries_.clear(); }

    const ParamValue* Find(std::string_view key) const;
    ParamValue* Find(std::string_view key);
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Count() const noexcept { return entries_.size(); }
    bool Empty() const noexcept { return entries_.empty(); }
    std::vector<std::string> Keys() const;

    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }
    const std::vector<Entry>& Entries() const noexcept { return entries_; }

    friend bool operator==(const ParamDict& a, const ParamDict& b) { return a.entries_ == b.entries_; }

private:
    std::vector<Entry> entries_;
};

// True for the null value.
inline bool IsNull(const ParamValue& value) noexcept {
    return std::holds_alternative<std::monostate>(value);
}
// Text form: integers in digits, floats with at most 7 significant digits (1.0 -> "1"), booleans
// "True"/"False", texts themselves, null as the empty text.
std::string ToText(const ParamValue& value);
// As a JSON value (null stays null; the float keeps its 32-bit form when written).
Platform::Json::Value ToJson(const ParamValue& value);
// The object of the entries, in order.
Platform::Json::Value ToJson(const ParamDict& dict);

}  // namespace Orlo::Core
