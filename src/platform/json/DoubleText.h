#pragma once

#include <optional>
#include <string>
#include <string_view>

// Doubles to and from text in the "C" locale, whatever the standard library offers: the
// floating-point std::to_chars/from_chars where it has them, printf/strtod where it does not
// (the web build's library deletes them).
namespace Platform::DoubleText {

// As printf's "%.*g" with `digits` significant digits.
std::string General(double value, int digits);
// The shortest text that reads back as exactly `value` (finite values only).
std::string Shortest(double value);
// The whole of `text` as a decimal number: an optional minus, digits, an optional fraction and
// exponent; no sign plus, spaces, hex, "inf" or "nan". Out-of-range values are refused.
std::optional<double> Parse(std::string_view text);

}  // namespace Platform::DoubleText
