#pragma once

#include <stdexcept>
#include <string>

#include "platform/json/Value.h"

namespace Platform::Json {

// Raised by Write for a value it cannot write: nesting deeper than the reader accepts, which is
// also how a container that holds itself shows up.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The compact JSON text of a value: no white space between tokens, members in order.
// - integers in decimal digits; doubles with at most 15 significant digits and 32-bit floats
//   (Value::Float) with at most 7, a whole number without fraction ("3", so it reads back as an
//   integer), an exponent written "1E+20"; NaN and infinities, which JSON cannot hold, as null;
// - texts with ", \, backspace, form feed, newline, carriage return and tab escaped, other control
//   characters as \u00XX (so the text always reads back), every other character as it is;
//   ill-formed UTF-8 is written as U+FFFD.
std::string Write(const Value& value);
void WriteTo(const Value& value, std::string& out);

// Number text forms, independent of the device's locale.
std::string FormatDouble(double value);  // at most 15 significant digits, 3.0 -> "3"
std::string FormatFloat(float value);    // at most 7 significant digits, 1.0f -> "1"

// The text form of a value as the typed getters see it: integers in decimal digits, doubles (and
// floats) as FormatDouble (FormatFloat), texts as themselves, booleans "True"/"False", arrays
// and objects as their compact JSON text, and null as the empty text.
std::string TextForm(const Value& value);

}  // namespace Platform::Json
