#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/json/Value.h"

namespace Platform::Json {

// Raised by ParseStrict. what() is always "Invalid JSON string"; Detail() says what was wrong,
// for logs.
class ParseError : public std::runtime_error {
public:
    explicit ParseError(std::string detail);
    const std::string& Detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

// Deepest nesting of arrays and objects a text may have; deeper texts are invalid.
inline constexpr std::size_t kMaxDepth = 512;

// Reads one JSON value filling the whole text (white space around it allowed).
// - a leading UTF-8 byte-order mark is skipped;
// - ill-formed UTF-8 is read as U+FFFD, as a text decoder would hand it to us;
// - an integer without fraction or exponent becomes Int, or a Double when it does not fit 64 bits;
//   every other number becomes a Double; a number too large for a double is invalid;
// - a key repeated in one object keeps its first place and its last value;
// - empty text, trailing content, comments and nesting deeper than kMaxDepth are invalid.
Value ParseStrict(std::string_view text);

// As ParseStrict, but an invalid text gives an empty optional instead of an error.
std::optional<Value> ParseLenient(std::string_view text);

}  // namespace Platform::Json
