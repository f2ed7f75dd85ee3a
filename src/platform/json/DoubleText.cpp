/*
 * Converts doubles to and from text with one of two implementations picked at compile time: the
 * charconv functions where the library announces them, otherwise snprintf and strtod. In the
 * second, Shortest tries General with growing precision, and Parse screens the characters before
 * strtod sees them.
 */
#include "platform/json/DoubleText.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Platform::DoubleText {

#if defined(__cpp_lib_to_chars)

std::string General(double value, int digits) {
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, digits);
    // to_chars writes no terminating NUL, so the length comes from res.ptr.
    return std::string(buf.data(), res.ptr);
}

std::string Shortest(double value) {
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

std::optional<double> Parse(std::string_view text) {
    double d = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars stops quietly at the first character it cannot use: "1.5x" parses as 1.5 with ptr
    // at the x, hence the end check.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return d;
}

#else

std::string General(double value, int digits) {
    std::array<char, 64> buf{};
    const int n = std::snprintf(buf.data(), buf.size(), "%.*g", digits, value);
    return std::string(buf.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string Shortest(double value) {
    // The fewest significant digits that read back exactly; 17 always do.
    for (int digits = 1; digits < 17; ++digits) {
        std::string text = General(value, digits);
        // 0.5 returns at one digit; 0.1 + 0.2 falls through to 17.
        if (std::strtod(text.c_str(), nullptr) == value) {
            return text;
        }
    }
    return General(value, 17);
}

std::optional<double> Parse(std::string_view text) {
    // strtod takes more than a decimal number; refuse what from_chars would.
    if (text.empty() || text.size() > 400) {
        return std::nullopt;
    }
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E';
        if (!allowed) {
            return std::nullopt;
        }
    }
    // strtod needs a terminating NUL, which a string_view need not have.
    const std::string copy(text);
    char* end = nullptr;
    // strtod never resets errno, so an old ERANGE would refuse a good number.
    errno = 0;
    const double d = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) {
        return std::nullopt;
    }
    return d;
}

#endif

}  // namespace Platform::DoubleText
