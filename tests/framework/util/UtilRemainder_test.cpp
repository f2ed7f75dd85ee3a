#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "framework/util/UtilDigest.h"
#include "framework/util/UtilErrors.h"
#include "framework/util/UtilMath.h"
#include "framework/util/UtilRandom.h"
#include "framework/util/UtilSequence.h"
#include "framework/util/UtilText.h"
#include "framework/util/UtilTime.h"
#include "framework/util/UtilValidation.h"
#include "platform/clock/Clock.h"
#include "platform/json/Json.h"

namespace Util = Orlo::Util;
namespace Json = Platform::Json;
using ::testing::HasSubstr;

TEST(UtilTime, TimeComponentsFillOnlyTheUnitsReached) {
    struct Case {
        std::int64_t time, days, hours, minutes, seconds;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0},        {59, 0, 0, 0, 59},   {60, 0, 0, 1, 0},
        {3599, 0, 0, 59, 59},   {3600, 0, 1, 0, 0},  {3661, 0, 1, 1, 1},
        {86399, 0, 23, 59, 59}, {90000, 1, 1, 0, 0}, {200000, 2, 7, 33, 20},
    };
    for (const auto& c : cases) {
        std::int64_t d = 9, h = 9, m = 9, s = 9;  // outputs start at 0 whatever was passed
        Util::GetTimeComponents(c.time, d, h, m, s);
        EXPECT_EQ(std::vector<std::int64_t>({d, h, m, s}),
                  std::vector<std::int64_t>({c.days, c.hours, c.minutes, c.seconds}))
            << c.time;
    }
}

TEST(UtilTime, FormattedTimeSetsOnlyWholeDays) {
    using namespace std::chrono;
    std::int64_t d = 7, h = 8, m = 9, s = 10;
    Util::GetFormattedTime(duration_cast<milliseconds>(hours(23)), d, h, m, s);
    EXPECT_EQ(std::vector<std::int64_t>({d, h, m, s}), std::vector<std::int64_t>({7, 8, 9, 10}));
    Util::GetFormattedTime(duration_cast<milliseconds>(hours(50)), d, h, m, s);
    EXPECT_EQ(std::vector<std::int64_t>({d, h, m, s}), std::vector<std::int64_t>({2, 8, 9, 10}));
}

TEST(UtilTime, TimeZoneRoundsToOneDecimal) {
    const std::vector<std::pair<std::int32_t, double>> cases = {
        {0, 0.0},       {3600, 1.0},   {19800, 5.5}, {20700, 5.8} /* +5:45 -> 5.75 */,
        {-12600, -3.5}, {-18000, -5.0}};
    for (const auto& [offset, hours] : cases) {
        Platform::Clock::SetVirtual(0, offset);
        EXPECT_DOUBLE_EQ(Util::GetTimeZone(), hours) << offset;
    }
    Platform::Clock::UseSystem();
}

TEST(UtilSequence, MaxByFirstOfEqualKeysAndItsErrors) {
    struct Item {
        int key;
        std::string name;
    };
    const std::vector<Item> items = {{3, "a"}, {5, "b"}, {5, "c"}};
    auto key = [](const Item& i) { return i.key; };
    EXPECT_EQ(Util::MaxBy(items, key).name, "b");
    // A reversed order makes the smallest key the "largest"; of the two 3s... here only one.
    EXPECT_EQ(Util::MaxBy(items, key, [](int a, int b) { return b - a; }).name, "a");

    const std::vector<Item> empty;
    const std::vector<Item>* missing = nullptr;
    std::function<int(const Item&)> noSelector;
    Util::KeyComparer<int> noComparer;
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_THAT(message([&] { Util::MaxBy(missing, key); }), HasSubstr("'source'"));
    EXPECT_THAT(message([&] { Util::MaxBy(items, noSelector); }), HasSubstr("'selector'"));
    EXPECT_THAT(message([&] { Util::MaxBy(items, key, noComparer); }), HasSubstr("'comparer'"));
    EXPECT_THROW(Util::MaxBy(items, noSelector), Util::ArgumentNullError);
    EXPECT_THROW(Util::MaxBy(empty, key), Util::InvalidOperationError);
    EXPECT_EQ(message([&] { Util::MaxBy(empty, key); }), "Sequence contains no elements");
}

TEST(UtilSequence, EmptyReferencesAndListHelpers) {
    const std::vector<int>* none = nullptr;
    const std::vector<int> values = {4, 1, 4, 2, 1};
    auto isFour = [](int v) { return v == 4; };
    EXPECT_FALSE(Util::Any(none, isFour));
    EXPECT_TRUE(Util::All(none, isFour));
    EXPECT_EQ(Util::IndexOf(none, isFour), -1);
    EXPECT_EQ(Util::IndexOf(std::vector<int>{}, isFour), -1);
    EXPECT_TRUE(Util::Any(values, isFour));
    EXPECT_FALSE(Util::All(values, isFour));
    EXPECT_EQ(Util::Count(values, isFour), 2);
    EXPECT_EQ(Util::IndexOf(values, [](int v) { return v == 2; }), 3);
    EXPECT_EQ(Util::UniqueList(values), (std::vector<int>{4, 1, 2}));
    EXPECT_EQ(Util::Select(values, [](int v) { return std::to_string(v); }).front(), "4");
    EXPECT_EQ(Util::SelectMany(std::vector<int>{1, 3}, [](int v) { return std::vector<int>(v, v); }),
              (std::vector<int>{1, 3, 3, 3}));
    std::vector<int> grown = {1};
    Util::AddElementToArray(grown, 9);
    EXPECT_EQ(grown, (std::vector<int>{1, 9}));
}

TEST(UtilSequence, ListFromJsonArray) {
    const auto array = Json::ParseStrict("[\"a\", null, \"c\"]");
    const auto list = Util::ConvertToListFromJsonArray<std::string>(&array);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<std::optional<std::string>>{"a", std::nullopt, "c"}));
    EXPECT_FALSE(Util::ConvertToListFromJsonArray<std::string>(nullptr));
    const auto mixed = Json::ParseStrict("[1, \"two\"]");
    EXPECT_THROW(Util::ConvertToListFromJsonArray<int>(&mixed), Json::TypeError);
}

TEST(UtilMath, MedianAndPrimes) {
    std::vector<int> odd = {1, 3, 2};
    EXPECT_EQ(Util::Median(odd), 2);
    EXPECT_EQ(odd, (std::vector<int>{1, 2, 3}));  // sorted in place
    std::vector<int> even = {4, 1, 3, 2};
    EXPECT_EQ(Util::Median(even), 2);
    std::vector<int> negative = {-1, -2};
    EXPECT_EQ(Util::Median(negative), -1);  // -1.5 truncated towards zero
    std::vector<int> large = {2147483647, 2147483645};
    EXPECT_EQ(Util::Median(large), 2147483646);
    std::vector<int> empty;
    EXPECT_THROW(Util::Median(empty), Util::InvalidOperationError);

    for (std::int64_t p : {2, 3, 5, 97, 7919, 2147483647}) {
        EXPECT_TRUE(Util::IsPrime(p)) << p;
    }
    for (std::int64_t n : std::vector<std::int64_t>{-7, 0, 1, 4, 9, 91, 25, 7917, 2147483649LL}) {
        EXPECT_FALSE(Util::IsPrime(n)) << n;
    }

    // Counters held to the 32-bit range instead of wrapping round.
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(Util::SaturatingAdd(2, 3), 5);
    EXPECT_EQ(Util::SaturatingAdd(top, 1), top);
    EXPECT_EQ(Util::SaturatingAdd(top - 1, 3), top);
    EXPECT_EQ(Util::SaturatingAdd(bottom, -1), bottom);
    EXPECT_EQ(Util::SaturatingAdd(0, std::numeric_limits<std::int64_t>::max()), top);
    EXPECT_EQ(Util::SaturatingAdd(top, std::numeric_limits<std::int64_t>::min()), bottom);
    EXPECT_EQ(Util::SaturatingAdd(top, -1), top - 1);
}

TEST(UtilText, TitleCaseFormattingAndExtensions) {
    EXPECT_EQ(Util::ToTitleCase("a"), "A");
    EXPECT_EQ(Util::ToTitleCase("abc"), "Abc");
    EXPECT_EQ(Util::ToTitleCase("aBC"), "ABC");
    EXPECT_EQ(Util::ToTitleCase(""), "");
    EXPECT_EQ(Util::ToTitleCase(std::nullopt), std::nullopt);

    EXPECT_EQ(
        Util::GetFormattedLocalisedString("{1} beats {0}, {1}!", std::vector<std::string>{"red", "blue"}),
        "blue beats red, blue!");
    EXPECT_EQ(Util::GetFormattedLocalisedString("{0}{4}{5}", 1, 2, 3, 4, 5, 6), "15{5}");
    EXPECT_EQ(Util::GetFormattedLocalisedString("x{0}y{0}", "-"), "x-y-");

    EXPECT_EQ(Util::StripExtensions("icons/bull.big.png"), "icons/bull.big");
    EXPECT_EQ(Util::StripExtensions("noext"), "noext");
    EXPECT_EQ(Util::StripExtensions(""), "");
}

TEST(UtilText, DictionaryConversions) {
    const std::vector<std::pair<std::string, std::string>> texts = {{"a", "1"}, {"b", "x,"}};
    EXPECT_EQ(Util::ConvertToString(texts), "a:1,b:x");

    const std::map<int, double> untyped = {{1, 2.5}, {2, 3.0}};
    const auto generic = Util::ConvertToGenericDictionary(untyped);
    EXPECT_EQ(Json::Write(generic), "{\"1\":2.5,\"2\":3}");

    const auto doc = Json::ParseStrict(R"({"a": 5, "b": " -7 ", "c": "12", "d": 3.0})");
    const auto ints = Util::ConvertStringObjectDictionaryToStringInt(&doc);
    EXPECT_EQ(ints,
              (std::vector<std::pair<std::string, std::int32_t>>{{"a", 5}, {"b", -7}, {"c", 12}, {"d", 3}}));
    for (const char* bad : {R"({"x": "1.5"})", R"({"x": "3000000000"})", R"({"x": true})", R"({"x": ""})"}) {
        const auto badDoc = Json::ParseStrict(bad);
        EXPECT_THROW(Util::ConvertStringObjectDictionaryToStringInt(&badDoc), Util::FormatError) << bad;
    }
    EXPECT_TRUE(Util::ConvertStringObjectDictionaryToStringString(nullptr).empty());
    const auto strings = Util::ConvertStringObjectDictionaryToStringString(&doc);
    EXPECT_EQ(strings.back(), (std::pair<std::string, std::string>{"d", "3"}));
}

TEST(UtilText, ContainsTermIgnoresCaseAndNeverFails) {
    struct Case {
        std::string text, pattern;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Big Red Bull", "red", true},
        {"Big Red Bull", "^big.*bull$", true},
        {"Big Red Bull", "blue", false},
        {"Big Red Bull", "(unclosed", false},                 // invalid pattern: no match
        {"Big Red Bull", "[z-a]", false},                     // invalid range
        {"aa", "(a)\\1", false},                              // back-references are not supported
        {std::string(3000, 'x') + "needle", "needle", true},  // the whole text is searched
        {std::string(3000, 'x') + "!", "x$", false},
        {std::string(2000, 'a') + "needle", "needle", true},
        {"a)(b", "a)(b", false},                    // invalid, also once wrapped
        {"line one\nLINE two", "one.LINE", false},  // "." is not a line break
        {"line one\nLINE two", "one\\nline", true},
        {"ab", "b$", true},
        {"ab", "^b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::ContainsTerm(c.text, c.pattern), c.expected) << c.pattern;
    }
    // A catastrophic pattern on a long text still returns (no backtracking blow-up, no crash).
    EXPECT_FALSE(Util::ContainsTerm(std::string(100000, 'a'), "(a+)+b"));
    EXPECT_TRUE(Util::ContainsTerm(std::string(200000, 'a') + "B", "(a+)+b"));
}

TEST(UtilText, NumbersAndPins) {
    EXPECT_TRUE(Util::IsNumber(std::int8_t{1}));
    EXPECT_TRUE(Util::IsNumber(std::uint64_t{1}));
    EXPECT_TRUE(Util::IsNumber(1.5f));
    EXPECT_FALSE(Util::IsNumber(true));
    EXPECT_FALSE(Util::IsNumber('x'));
    EXPECT_FALSE(Util::IsNumber(std::string("1")));
    EXPECT_TRUE(Util::IsNumber(Json::Value(2.0)));
    EXPECT_FALSE(Util::IsNumber(Json::Value("2")));

    EXPECT_EQ(Util::PinGenerator(1), "");
    const std::string pin = Util::PinGenerator(6);
    EXPECT_TRUE(std::regex_match(pin, std::regex("[0-9a-f]{6}"))) << pin;
    EXPECT_EQ(Util::PinGenerator(32).size(), 32u);
    EXPECT_THROW(Util::PinGenerator(33), Util::ArgumentOutOfRangeError);
}

TEST(UtilValidation, HandWrittenChecksAgreeWithTheirExpressions) {
    const std::vector<std::string> samples = {
        "",           "Bob",        "O'Neil",      "bob1",   "12345",
        "1234567890", "123456789a", "12345678901", "a b",    "jo@x.io",
        "x a@b.c y",  "@b.c",       "a@b",         "a@.c",   "a@-b.c",
        "a@b-.c",     "a@b-c.d",    ".@b.c",       "a.@b.c", "a@b.",
        "a@b..c",     "a@b.c-",     "a@b_c.d",     "é@b.c",  "x!#@a1.b2.c3",
        "a@@b.c",     "a@b@c.d",    "{}@x.y",
    };
    const std::regex name("^[a-zA-Z']+$"), player("^[a-zA-Z0-9']+$"), mobile("^[0-9]{10}$"),
        number("^[0-9]+$");
    const std::regex email(
        "[a-zA-Z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-zA-Z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
        "(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?");
    for (const auto& s : samples) {
        EXPECT_EQ(Util::IsNameValid(s), std::regex_match(s, name)) << s;
        EXPECT_EQ(Util::IsPlayerNameValid(s), std::regex_match(s, player)) << s;
        EXPECT_EQ(Util::IsMobileNumberValid(s), std::regex_match(s, mobile)) << s;
        EXPECT_EQ(Util::IsNumberValid(s), std::regex_match(s, number)) << s;
        EXPECT_EQ(Util::IsEmailValid(s), std::regex_search(s, email)) << s;
    }
    // Long texts are fine too (a backtracking matcher would overflow the stack here).
    EXPECT_TRUE(Util::IsNumberValid(std::string(200000, '7')));
    EXPECT_FALSE(Util::IsEmailValid(std::string(200000, 'a') + "@"));
}

TEST(UtilDigest, HashIgnoresMemberOrder) {
    const auto a = Json::ParseStrict(R"({"b": 1, "A": {"y": [1, {"q": 2, "p": 3}], "x": null}, "c": "t"})");
    const auto b = Json::ParseStrict(R"({"c": "t", "A": {"x": null, "y": [1, {"p": 3, "q": 2}]}, "b": 1})");
    const auto c = Json::ParseStrict(R"({"c": "t", "A": {"x": null, "y": [{"p": 3, "q": 2}, 1]}, "b": 1})");
    EXPECT_EQ(Json::Write(Util::NormalizeJSONValue(a)),
              R"({"A":{"x":null,"y":[1,{"p":3,"q":2}]},"b":1,"c":"t"})");
    ASSERT_TRUE(Util::SortAndGenerateHash(a));
    EXPECT_EQ(Util::SortAndGenerateHash(a), Util::SortAndGenerateHash(b));
    EXPECT_NE(Util::SortAndGenerateHash(a), Util::SortAndGenerateHash(c));  // array order matters
    EXPECT_EQ(Util::SortAndGenerateHash(Json::Value()), std::nullopt);
    EXPECT_EQ(Util::SortAndGenerateHash(a)->size(), 40u);
    // Normalising builds new containers; the input keeps its order.
    EXPECT_EQ(a.Keys().front(), "b");
}

TEST(UtilDigest, AvatarAddress) {
    EXPECT_EQ(Util::GetFBAvatarURL(""), "");
    Util::SetSocialPictureHost("127.0.0.1:9");
    EXPECT_EQ(Util::GetFBAvatarURL("42"), "https://127.0.0.1:9/42/picture?type=square&width=100&height=100");
}

TEST(UtilRandom, RangesStayInBounds) {
    for (int i = 0; i < 1000; ++i) {
        const int n = Util::GetRandomNumber(3, 7);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 7);
        const float f = Util::GetRandomNumber(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(Util::GetRandomNumber(5, 5), 5);
}
