/*
 * Converts stored JSON values to the integer, float or text that a caller asks for. The typed
 * functions switch on the value's kind: null counts as zero, true as 1, numbers are range-checked
 * or narrowed, and texts go through the parsers below. The two sides report failure differently:
 * the Parse functions return nothing, while ToInt32, ToInt64 and ToFloat throw
 * StorageConversionError.
 */
#include "framework/storage/StorageConversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "framework/storage/StorageConversionError.h"
#include "platform/json/DoubleText.h"
#include "platform/json/Writer.h"

namespace Orlo::Core::StorageConversions {
namespace {

using Platform::Json::Kind;
using Platform::Json::Value;

// A fixed ASCII set, so trimming does not depend on the locale as std::isspace does.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Accepts optional surrounding blanks, one sign and decimal digits, and nothing else. " +42 "
// gives 42, while "1.5", "12abc" and an empty text give nothing.
template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but not a plus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        // The plus is dropped only when no second sign follows; otherwise "+-5" would be read as
        // -5.
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    Int result{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result, 10);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // position must be compared too. A number outside the range of Int sets the error:
    // "2147483648" fails for 32 bits.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return result;
}

// Rounds to the nearest integer, halves to the even neighbour, and checks the target's range.
template <typename Int>
Int RoundToInteger(double d, const char* kind) {
    // NaN must be caught first: it compares false with both bounds below, and casting it to an
    // integer is undefined.
    if (std::isnan(d)) {
        throw StorageConversionError(std::string("Value is not a number and cannot become ") + kind);
    }
    // With the default rounding mode 1.5 and 2.5 both become 2. Rounding comes before the range
    // check, so for 32 bits 2147483647.4 is accepted and 2147483647.5, which rounds to 2147483648,
    // is refused.
    const double rounded = std::nearbyint(d);
    // The bounds are exact powers of two, so these comparisons are exact for doubles.
    const double low = static_cast<double>(std::numeric_limits<Int>::min());
    // The upper bound is one above the largest value, hence the >= below. The largest 64-bit
    // integer has no exact double, so comparing with it directly would let 2^63 through to the
    // cast. Infinities fail these comparisons as well.
    const double high = -low;
    if (rounded < low || rounded >= high) {
        throw StorageConversionError(std::string("Value was too large or too small for ") + kind);
    }
    return static_cast<Int>(rounded);
}

template <typename Int>
Int ToInteger(const Value& value, const char* kind) {
    switch (value.GetKind()) {
        case Kind::Null:
            return 0;
        case Kind::Bool:
            return value.AsBool() ? 1 : 0;
        case Kind::Int: {
            const std::int64_t i = value.AsInt();
            // Only a target narrower than 64 bits needs the check, as the stored integer already
            // fits the wider one.
            if constexpr (sizeof(Int) < sizeof(std::int64_t)) {
                if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) {
                    throw StorageConversionError(std::string("Value was too large or too small for ") + kind);
                }
            }
            return static_cast<Int>(i);
        }
        case Kind::Double:
            return RoundToInteger<Int>(value.AsDouble(), kind);
        case Kind::String: {
            // Fractions are treated differently by kind: the number 1.5 is rounded to 2, but the
            // text "1.5" is refused.
            if (auto parsed = ParseInteger<Int>(value.AsString())) {
                return *parsed;
            }
            throw StorageConversionError(std::string("Text is not a number of kind ") + kind);
        }
        case Kind::Array:
        case Kind::Object:
            break;
    }
    throw StorageConversionError(std::string("A list or an object cannot become ") + kind);
}

}  // namespace

std::int32_t ToInt32(const Value& value) {
    return ToInteger<std::int32_t>(value, "a 32-bit integer");
}

std::int64_t ToInt64(const Value& value) {
    return ToInteger<std::int64_t>(value, "a 64-bit integer");
}

float ToFloat(const Value& value) {
    switch (value.GetKind()) {
        case Kind::Null:
            return 0.0f;
        case Kind::Bool:
            return value.AsBool() ? 1.0f : 0.0f;
        case Kind::Int:
        case Kind::Double:
            // Whole numbers take the same path and may lose precision, since a float holds 24
            // significant bits: 16777217 becomes 16777216.
            return static_cast<float>(value.AsDouble());
        case Kind::String: {
            if (auto parsed = ParseFloat(value.AsString())) {
                return *parsed;
            }
            throw StorageConversionError("Text is not a number of kind a 32-bit float");
        }
        case Kind::Array:
        case Kind::Object:
            break;
    }
    throw StorageConversionError("A list or an object cannot become a 32-bit float");
}

// Null becomes no text at all, which callers can tell apart from an empty one. A text is returned
// as it is, without JSON quotes; numbers, booleans, lists and objects are written out by TextForm,
// so unlike the numeric conversions this one refuses no kind.
std::optional<std::string> ToText(const Value& value) {
    if (value.IsNull()) {
        return std::nullopt;
    }
    if (value.IsString()) {
        return value.AsString();
    }
    return Platform::Json::TextForm(value);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    return ParseInteger<std::int32_t>(text);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<std::int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    // The same rule for a leading plus as in ParseInteger, so both parsers treat signs alike.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return Platform::DoubleText::Parse(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    // Parsed as a double first: a text beyond the float range becomes an infinity rather than an
    // error, as floating targets accept every number.
    if (auto d = ParseDouble(text)) {
        return static_cast<float>(*d);
    }
    return std::nullopt;
}

}  // namespace Orlo::Core::StorageConversions
