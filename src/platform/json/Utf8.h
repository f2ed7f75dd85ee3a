#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 checks shared by the JSON reader and writer.
namespace Platform::Json {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text) noexcept;

// The text with every ill-formed sequence replaced by U+FFFD, as a text decoder reads such bytes.
std::string RepairUtf8(std::string_view text);

// Characters (code points) of a UTF-8 text: every byte but continuation bytes counts one.
std::size_t CountCharacters(std::string_view text) noexcept;

// True when the text holds a control character: C0 (below U+0020), DEL, or C1 (U+0080..U+009F).
// Such characters break log lines and headers and belong in no name or setting.
bool HasControlCharacter(std::string_view text) noexcept;

// Drops a leading UTF-8 byte-order mark.
std::string_view StripBom(std::string_view text) noexcept;

}  // namespace Platform::Json
