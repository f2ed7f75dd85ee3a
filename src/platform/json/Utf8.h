#pragma once

#include <string>
#include <string_view>

// UTF-8 checks shared by the JSON reader and writer.
namespace Platform::Json {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text) noexcept;

// The text with every ill-formed sequence replaced by U+FFFD, as a text decoder reads such bytes.
std::string RepairUtf8(std::string_view text);

// Drops a leading UTF-8 byte-order mark.
std::string_view StripBom(std::string_view text) noexcept;

}  // namespace Platform::Json
