#include "framework/util/UtilValidation.h"

#include <algorithm>
#include <string_view>

// These checks match exactly what their regular expressions describe, written out by hand:
// they run in linear time and never recurse, whatever the length of the text.
namespace Orlo::Util {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAlnum(char c) {
    return IsAsciiLetter(c) || IsDigit(c);
}

// [a-zA-Z0-9!#$%&'*+/=?^_`{|}~-]
bool IsAtomChar(char c) {
    static constexpr std::string_view kExtra = "!#$%&'*+/=?^_`{|}~-";
    return IsAlnum(c) || kExtra.find(c) != std::string_view::npos;
}

template <typename Pred>
bool AllOf(std::string_view text, Pred pred) {
    return !text.empty() && std::all_of(text.begin(), text.end(), pred);
}

}  // namespace

// ^[a-zA-Z']+$
bool IsNameValid(std::string_view text) {
    return AllOf(text, [](char c) { return IsAsciiLetter(c) || c == '\''; });
}

// ^[a-zA-Z0-9']+$
bool IsPlayerNameValid(std::string_view text) {
    return AllOf(text, [](char c) { return IsAlnum(c) || c == '\''; });
}

// ^[0-9]{10}$
bool IsMobileNumberValid(std::string_view text) {
    return text.size() == 10 && AllOf(text, IsDigit);
}

// ^[0-9]+$
bool IsNumberValid(std::string_view text) {
    return AllOf(text, IsDigit);
}

// Somewhere in the text:
//   [atom]+(?:\.[atom]+)*@(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?
// Such a match exists exactly when some "@" has an atom character right before it (the
// shortest local part) and, right after it, a label (letters, digits and hyphens, starting and
// ending with a letter or digit; it runs up to the next other character, which must be the
// dot) followed by a dot and a letter or digit (the shortest last label).
bool IsEmailValid(std::string_view text) {
    for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
        if (at == 0 || !IsAtomChar(text[at - 1])) {
            continue;
        }
        std::size_t end = at + 1;
        while (end < text.size() && (IsAlnum(text[end]) || text[end] == '-')) {
            ++end;
        }
        const bool labelOk = end > at + 1 && IsAlnum(text[at + 1]) && IsAlnum(text[end - 1]);
        if (labelOk && end + 1 < text.size() && text[end] == '.' && IsAlnum(text[end + 1])) {
            return true;
        }
    }
    return false;
}

}  // namespace Orlo::Util
