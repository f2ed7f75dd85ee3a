/*
 * Measures, checks, repairs and scans UTF-8 held in string views, with no state kept between
 * calls. Validation and repair walk the text with the same helper, which measures the sequence at
 * an index. Validation stops at the first zero length, while repair writes a replacement character
 * and asks a second helper how far to skip. Both helpers spell out the same lead-byte ranges and
 * second-byte limits, so a change to one must be made in the other.
 */
#include "platform/json/Utf8.h"

#include <cstddef>

namespace Platform::Json {
namespace {

// Length of the well-formed sequence starting at text[i], or 0 when it is ill-formed there.
std::size_t SequenceLength(std::string_view text, std::size_t i) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    // Bytes from i to the end, which lets cont refuse a sequence cut off by the end of the text.
    // The index i must itself be in range, because byte(i) has already been read.
    const std::size_t left = text.size() - i;
    if (b0 < 0x80) {
        return 1;
    }
    auto cont = [&](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return k < left && byte(i + k) >= lo && byte(i + k) <= hi;
    };
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        return cont(1) ? 2 : 0;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        // E0 needs A0.. (no overlongs); ED stops at 9F (no surrogates).
        const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        // F0 needs 90.. to stay above U+FFFF, and F4 stops at 8F because F4 90 80 80 would be
        // U+110000.
        const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// How many bytes of an ill-formed sequence to replace with one U+FFFD: the lead byte plus the
// continuation bytes that still fitted its pattern (the "maximal subpart" rule).
std::size_t BadRunLength(std::string_view text, std::size_t i) noexcept {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t expected = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        expected = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        expected = 3;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        expected = 4;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 1;
    }
    // Starting at 1 guarantees that RepairUtf8 moves forward. For E2 82 41 the 82 fits and the 41
    // does not, so n ends at 2 and 41 is read next as "A". For ED A0 80 the A0 is above 9F, so n
    // stays 1.
    std::size_t n = 1;
    while (n < expected && i + n < text.size()) {
        const auto b = static_cast<unsigned char>(text[i + n]);
        const unsigned char l = n == 1 ? lo : 0x80;
        const unsigned char h = n == 1 ? hi : 0xBF;
        if (b < l || b > h) {
            break;
        }
        ++n;
    }
    return n;
}

}  // namespace

bool IsValidUtf8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII runs are the common case.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = SequenceLength(text, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string RepairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = SequenceLength(text, i);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            i += BadRunLength(text, i);
        }
    }
    return out;
}

std::string_view StripBom(std::string_view text) noexcept {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    return text;
}

std::size_t CountCharacters(std::string_view text) noexcept {
    std::size_t count = 0;
    for (const char c : text) {
        // The top two bits tell the bytes apart: for C3 A9, C3 & C0 is C0 and counts, A9 & C0 is
        // 80 and does not.
        count += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
    }
    return count;
}

bool HasControlCharacter(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast, bytes from 80 up would be negative where char is signed and would pass
        // the test for being below 0x20.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) {
            return true;
        }
        // U+0080..U+009F are C2 80..C2 9F.
        if (b == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace Platform::Json
