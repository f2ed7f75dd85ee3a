/*
 * Makes and checks the short texts that live messages carry. The generators draw words from the
 * system's random source and cut them into digits or letters, while the checks compare character
 * by character and do not depend on the locale.
 */
#include "game/live/LiveText.h"

#include <random>

namespace HornRush::Live::LiveText {
namespace {

std::uint32_t RandomWord() {
    // One device per thread, so callers on different threads share no state and need no lock.
    static thread_local std::random_device device;
    return device();
}

}  // namespace

bool IsHex(std::string_view text, std::size_t length) {
    if (text.size() != length) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string RandomHex(std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length);
    while (out.size() < length) {
        std::uint32_t word = RandomWord();
        // Each word yields up to eight digits, lowest four bits first; a length of 10 takes eight
        // from the first word and two from the second.
        for (int i = 0; i < 8 && out.size() < length; ++i, word >>= 4) {
            out.push_back(kDigits[word & 0xF]);
        }
    }
    return out;
}

bool IsVersion(std::string_view text) {
    if (text.empty() || text.size() > 16 || text.front() == '.' || text.back() == '.') {
        return false;
    }
    char previous = '.';
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        // A dot is refused right after another dot, so "1.300" passes and "1..3" does not.
        if (!digit && (c != '.' || previous == '.')) {
            return false;
        }
        previous = c;
    }
    return true;
}

bool IsRoomCode(std::string_view text) {
    if (text.size() != kRoomCodeLength) {
        return false;
    }
    for (char c : text) {
        if (kRoomCodeAlphabet.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string RandomRoomCode() {
    std::string code;
    while (code.size() < kRoomCodeLength) {
        // Rejection keeps every letter equally likely.
        const std::uint32_t word = RandomWord() & 0xFF;
        // The alphabet has 31 letters and 248 is 8 × 31, so bytes 248 to 255 are drawn again. A
        // change to the alphabet's length needs a new limit here.
        if (word < 248) {
            code.push_back(kRoomCodeAlphabet[word % kRoomCodeAlphabet.size()]);
        }
    }
    return code;
}

std::string NormaliseRoomCode(std::string_view typed) {
    if (typed.size() > 32) {
        return {};
    }
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') {
            continue;
        }
        // "ab-c 2d3" becomes "ABC2D3". Letters outside the alphabet are kept, so the final check
        // turns the whole text down.
        code.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return IsRoomCode(code) ? code : std::string{};
}

}  // namespace HornRush::Live::LiveText
