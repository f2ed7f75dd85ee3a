#include "framework/core/TextNumbers.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

#include "framework/core/ModelError.h"

namespace Orlo::Core::TextNumbers {
namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void NotANumber(std::string_view text, const char* kind) {
    throw FormatError("'" + std::string(text) + "' is not " + kind);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Checks the decimal pattern; true when the text is one.
bool IsDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    std::size_t intDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return false;
        }
    }
    return i == s.size();
}

// strtod/strtof read the C locale's decimal point, whatever the process locale is.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

template <typename F>
F ParseFloating(std::string_view text, const char* kind) {
    const std::string_view s = Trim(text);
    if (!IsDecimal(s)) {
        std::string_view body = s;
        bool negative = false;
        if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
            negative = body.front() == '-';
            body.remove_prefix(1);
        }
        if (EqualsIgnoreCase(s, "NaN")) {
            return std::numeric_limits<F>::quiet_NaN();
        }
        if (EqualsIgnoreCase(body, "Infinity")) {
            return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        }
        NotANumber(text, kind);
    }
    const std::string buffer(s);
    char* end = nullptr;
    errno = 0;
    F value;
    if constexpr (std::is_same_v<F, float>) {
        value = strtof_l(buffer.c_str(), &end, CLocale());
    } else {
        value = strtod_l(buffer.c_str(), &end, CLocale());
    }
    if (end != buffer.c_str() + buffer.size()) {
        NotANumber(text, kind);
    }
    // ERANGE also reports underflow, which simply reads as (nearly) zero.
    if (errno == ERANGE && std::isinf(value)) {
        throw OverflowError("'" + std::string(text) + "' is outside the range of " + kind);
    }
    return value;
}

}  // namespace

std::int64_t ParseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    const std::string_view s = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) {
        NotANumber(text, "an integer");
    }
    // Accumulate the magnitude as unsigned; anything past 2^64 overflows every range.
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) {
            NotANumber(text, "an integer");
        }
        const auto digit = static_cast<std::uint64_t>(s[i] - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            overflow = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    const auto maxMagnitude = static_cast<std::uint64_t>(max < 0 ? 0 : max);
    // |min| as unsigned, without negating INT64_MIN.
    const std::uint64_t minMagnitude = min >= 0 ? 0 : static_cast<std::uint64_t>(-(min + 1)) + 1;
    if (!overflow) {
        if (!negative && magnitude <= maxMagnitude && static_cast<std::int64_t>(magnitude) >= min) {
            return static_cast<std::int64_t>(magnitude);
        }
        if (negative && (magnitude == 0 || magnitude <= minMagnitude)) {
            return magnitude == 0 ? 0 : static_cast<std::int64_t>(0 - magnitude);
        }
    }
    throw OverflowError("'" + std::string(text) + "' is outside the integer range");
}

double ParseDouble(std::string_view text) {
    return ParseFloating<double>(text, "a number");
}

float ParseFloat(std::string_view text) {
    return ParseFloating<float>(text, "a number");
}

}  // namespace Orlo::Core::TextNumbers
