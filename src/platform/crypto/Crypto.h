#pragma once

#include <optional>
#include <string>
#include <string_view>

// Digests and encodings over raw bytes (a std::string is a byte string here).
namespace Platform::Crypto {

// SHA-1 of the bytes as 40 lower-case hexadecimal digits.
std::string Sha1Hex(std::string_view bytes);
// Sha1Hex of the text's ASCII form: every character outside ASCII (a UTF-8 lead byte; its
// continuation bytes add nothing) becomes one "?". The framework's text digest.
std::string Sha1HexOfAsciiForm(std::string_view text);

// Standard Base64 with "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);

// The bytes of a padded standard Base64 text. White space anywhere is ignored; any other
// character outside the alphabet, a wrong length or misplaced padding gives an empty optional.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace Platform::Crypto
