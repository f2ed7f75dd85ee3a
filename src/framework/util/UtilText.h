#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/containers/TextForm.h"
#include "platform/json/Value.h"
#include "platform/json/Writer.h"

// Text and dictionary helpers of the framework's utility class.
namespace Orlo::Util {

// The five placeholders GetFormattedLocalisedString fills in.
inline constexpr const char* STRING_FORMAT[5] = {"{0}", "{1}", "{2}", "{3}", "{4}"};

// "key:value" for every entry in order, joined with ","; commas at the very end are dropped.
template <typename Map>
std::string ConvertToString(const Map& map) {
    std::string out;
    for (const auto& [key, value] : map) {
        out += Core::TextOf(key);
        out += ':';
        out += Core::TextOf(value);
        out += ',';
    }
    while (!out.empty() && out.back() == ',') {
        out.pop_back();
    }
    return out;
}

// A text-keyed map (a document object) holding every entry under the text form of its key.
// Two keys with the same text form share one entry, at the first one's place, with the
// later value.
template <typename Map>
Platform::Json::Value ConvertToGenericDictionary(const Map& map) {
    Platform::Json::Value out = Platform::Json::Value::Object();
    for (const auto& [key, value] : map) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(key)>, Platform::Json::Value>) {
            out.Set(Platform::Json::TextForm(key), Platform::Json::Value(value));
        } else {
            out.Set(Core::TextOf(key), Platform::Json::Value(value));
        }
    }
    return out;
}

// The same keys with every value's text form read as a 32-bit integer; a value that does not
// read as one raises FormatError. A missing map (or one that is not an object) gives an
// empty list.
std::vector<std::pair<std::string, std::int32_t>> ConvertStringObjectDictionaryToStringInt(
    const Platform::Json::Value* map);

// The same keys with every value's text form; a missing map gives an empty list.
std::vector<std::pair<std::string, std::string>> ConvertStringObjectDictionaryToStringString(
    const Platform::Json::Value* map);

// First character in upper case, the rest unchanged; a word shorter than two characters is
// upper-cased whole; an absent word stays absent.
std::optional<std::string> ToTitleCase(const std::optional<std::string>& word);

// Fills "{0}" with the first value, "{1}" with the second, ... (at most five values; further
// values have no placeholder and are ignored).
std::string GetFormattedLocalisedString(std::string text, const std::vector<std::string>& values);
// Fills every "{0}" with the value.
std::string GetFormattedLocalisedString(std::string text, std::string_view value);
template <typename... Values>
requires(sizeof...(Values) >= 2) std::string
    GetFormattedLocalisedString(std::string text, const Values&... values) {
    return GetFormattedLocalisedString(std::move(text), std::vector<std::string>{Core::TextOf(values)...});
}

// The text up to its last "." (unchanged when it has none).
std::string StripExtensions(const std::string& file);

// Whether the search text, read as a regular expression, matches somewhere in the main text,
// ignoring case. A pattern that is not a valid expression matches nothing. The expression runs
// once over the whole main text on an automaton without backtracking (time grows with the text's
// length times the pattern's), with patterns up to kContainsTermPatternLimit bytes, so neither a
// hostile pattern nor a huge text can stall or crash the game; the price is that back-references
// (\1) are not supported (such a pattern matches nothing).
inline constexpr std::size_t kContainsTermPatternLimit = 256;
bool ContainsTerm(std::string_view mainString, std::string_view searchString);

// True for the signed and unsigned integers of 8 to 64 bits and the floating-point types
// (flags and characters are not numbers); for a document value, whether it holds a number.
template <typename T>
constexpr bool IsNumber(const T&) {
    using U = std::remove_cvref_t<T>;
    return (std::is_integral_v<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char> &&
            !std::is_same_v<U, wchar_t> && !std::is_same_v<U, char8_t> && !std::is_same_v<U, char16_t> &&
            !std::is_same_v<U, char32_t>) ||
           std::is_floating_point_v<U>;
}
inline bool IsNumber(const Platform::Json::Value& value) {
    return value.IsNumber();
}

// The empty text below 2 digits; otherwise the first `digits` hexadecimal digits of a new
// random GUID (32 lower-case digits, no separators). More than 32 digits raises
// ArgumentOutOfRangeError.
std::string PinGenerator(int digits);

}  // namespace Orlo::Util
