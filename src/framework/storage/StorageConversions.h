#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Value.h"

// How the stores turn a stored value into the kind a caller asks for. Integers convert directly
// (range-checked), floating values round to the nearest integer with halves going to the even
// neighbour, texts are parsed as a number of the target kind. Every failure raises
// StorageConversionError.
namespace Orlo::Core::StorageConversions {

std::int32_t ToInt32(const Platform::Json::Value& value);
std::int64_t ToInt64(const Platform::Json::Value& value);
float ToFloat(const Platform::Json::Value& value);

// The text form of a stored value: a text unchanged, integers in decimal digits, floats in
// decimal form (7 significant digits for a 32-bit float, 15 for others), booleans "True" and
// "False", lists and objects as JSON text. A null value has no text.
std::optional<std::string> ToText(const Platform::Json::Value& value);

// Number parsing as the conversions use it: white space around the number and a leading sign
// are allowed; nothing else may follow. An empty optional when the text is not such a number
// (or an integer is out of range).
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace Orlo::Core::StorageConversions
