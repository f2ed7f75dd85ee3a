// GCC 12 with sanitizers reports a false "may be used uninitialized" inside <regex>'s own
// std::function members (GCC bug 105562); the code it points at is the standard library's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "framework/util/UtilText.h"

#include <cctype>
#include <charconv>
#include <random>
#include <regex>

#include "framework/util/UtilErrors.h"

namespace Orlo::Util {

namespace {

// libstdc++'s breadth-first matcher: no backtracking, no deep recursion. Other libraries (the web
// build's) have only the backtracking one.
#if defined(__GLIBCXX__)
constexpr auto kNoBacktracking = std::regex_constants::__polynomial;
#else
constexpr auto kNoBacktracking = std::regex_constants::syntax_option_type{};
#endif

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return;
    }
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

}  // namespace

std::vector<std::pair<std::string, std::int32_t>> ConvertStringObjectDictionaryToStringInt(
    const Platform::Json::Value* map) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    if (map == nullptr || !map->IsObject()) {
        return out;
    }
    for (const auto& [key, value] : map->Members()) {
        const std::string text = Platform::Json::TextForm(value);
        std::string_view digits = TrimBlanks(text);
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
        }
        std::int32_t number = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
            throw FormatError("Input string was not in a correct format: '" + text + "' for key '" + key +
                              "'");
        }
        out.emplace_back(key, number);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ConvertStringObjectDictionaryToStringString(
    const Platform::Json::Value* map) {
    std::vector<std::pair<std::string, std::string>> out;
    if (map == nullptr || !map->IsObject()) {
        return out;
    }
    for (const auto& [key, value] : map->Members()) {
        out.emplace_back(key, Platform::Json::TextForm(value));
    }
    return out;
}

std::optional<std::string> ToTitleCase(const std::optional<std::string>& word) {
    if (!word) {
        return std::nullopt;
    }
    std::string out = *word;
    if (out.size() < 2) {
        for (auto& c : out) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    } else {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

std::string GetFormattedLocalisedString(std::string text, const std::vector<std::string>& values) {
    const std::size_t count = std::min<std::size_t>(values.size(), std::size(STRING_FORMAT));
    for (std::size_t i = 0; i < count; ++i) {
        ReplaceAll(text, STRING_FORMAT[i], values[i]);
    }
    return text;
}

std::string GetFormattedLocalisedString(std::string text, std::string_view value) {
    ReplaceAll(text, STRING_FORMAT[0], value);
    return text;
}

std::string StripExtensions(const std::string& file) {
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

bool ContainsTerm(std::string_view mainString, std::string_view searchString) {
    if (searchString.size() > kContainsTermPatternLimit) {
        return false;
    }
    const auto flags = std::regex::ECMAScript | std::regex::icase | std::regex::nosubs | kNoBacktracking;
    try {
        // The pattern on its own first, so that one that is not valid stays not valid once
        // wrapped (an unbalanced ")(" would otherwise pair up with the wrapper's brackets).
        const std::regex alone(searchString.begin(), searchString.end(), flags);
        // "Somewhere in the text" as one pass over it: anything, the pattern, anything. A search
        // would restart the matcher at every position, which is quadratic in the text.
        const std::string wrapped = "[\\s\\S]*(?:" + std::string(searchString) + ")[\\s\\S]*";
        const std::regex pattern(wrapped, flags);
        return std::regex_match(mainString.begin(), mainString.end(), pattern);
    } catch (const std::regex_error&) {
        return false;  // not a valid expression, or one the matcher cannot run: no match
    }
}

std::string PinGenerator(int digits) {
    if (digits < 2) {
        return {};
    }
    if (digits > 32) {
        throw ArgumentOutOfRangeError("digits");
    }
    // A version-4 GUID from the system's entropy: PINs must not follow a seeded sequence.
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string guid(32, '0');
    for (auto& c : guid) {
        c = kHex[nibble(device)];
    }
    guid[12] = '4';
    guid[16] = kHex[8 + nibble(device) % 4];
    return guid.substr(0, static_cast<std::size_t>(digits));
}

}  // namespace Orlo::Util
