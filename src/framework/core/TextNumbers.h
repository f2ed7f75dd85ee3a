#pragma once

#include <cstdint>
#include <string_view>

// Number parsing for the typed getters: decimal, a point as separator, whatever the device's
// locale. White space (space, tab, line breaks, vertical tab, form feed) may surround the number.
namespace Orlo::Core::TextNumbers {

// [ws][+|-]digits[ws] within [min, max]; FormatError for anything else, OverflowError outside
// the range.
std::int64_t ParseInteger(std::string_view text, std::int64_t min, std::int64_t max);

// [ws][+|-](digits[.digits]|.digits)[(e|E)[+|-]digits][ws], or NaN / Infinity / -Infinity (any
// case). FormatError for anything else; OverflowError for a finite text beyond the type's range.
double ParseDouble(std::string_view text);
float ParseFloat(std::string_view text);

}  // namespace Orlo::Core::TextNumbers
