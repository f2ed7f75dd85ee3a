/*
 * Pins down the general helpers: timestamps, seeded shuffling, list queries, hashing, ROT47 and
 * the loading and saving of JSON documents. Tests that depend on the time set a virtual clock and
 * return to the system clock at the end. The loader tests share a fixture with two temporary
 * folders, one for resources and one for cache copies; a readable cache copy wins, and otherwise
 * the packaged document is used. The last test works without that fixture and reads the real
 * packaged files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "framework/util/Util.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace Util = Orlo::Util;
using Orlo::Document;
using Platform::DateTime;

TEST(UtilTime, TimestampsCountWholeUtcSeconds) {
    struct Case {
        std::int64_t utcMs;
        std::int64_t expected;
    };
    // 1999 ms gives 1, so the part below a full second is dropped and not rounded. 1,577,836,800 s
    // is midnight UTC at the start of 2020.
    for (const Case& c :
         std::vector<Case>{{1000, 1}, {1999, 1}, {1'577'836'800'000, 1'577'836'800}, {0, 0}}) {
        // The local offset must not matter.
        Platform::Clock::SetVirtual(c.utcMs, 5 * 3600);
        EXPECT_EQ(Util::CurrentUTCTimestamp(), c.expected);
    }
    Platform::Clock::UseSystem();

    EXPECT_EQ(Util::FromUnixTimestamp(0).ToText(), "1970-01-01 00:00:00");
    EXPECT_EQ(Util::FromUnixTimestamp(86400).ToText(), "1970-01-02 00:00:00");
    EXPECT_EQ(Util::FromUnixTimestamp(86400).Kind(), Platform::DateTimeKind::Unspecified);
    // A local reading gives local seconds: no conversion.
    const DateTime local = DateTime::FromCivil(2020, 1, 1, 2, 0, 0, 0, Platform::DateTimeKind::Local);
    // 02:00 is 7200 s after midnight, and the reading is taken at face value. The result is
    // therefore the same in whatever zone the machine runs.
    EXPECT_EQ(Util::ToUnixTimestamp(local), 1'577'836'800 + 7200);
    // Times before 1970 are negative seconds and survive the way there and back.
    EXPECT_EQ(Util::ToUnixTimestamp(Util::FromUnixTimestamp(-5)), -5);
}

TEST(UtilShuffle, ReturnsAShuffledCopyFixedByTheMillisecond) {
    const std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    // The millisecond part here is 123. The virtual clock stands still between the two calls, so
    // both shuffles start from the same seed.
    Platform::Clock::SetVirtual(1'700'000'000'123);
    const std::vector<int> a = Util::Shuffle(list);
    const std::vector<int> b = Util::Shuffle(list);
    EXPECT_EQ(a, b);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), list.begin()));

    // Only the millisecond part seeds: a whole second later gives the same order.
    Platform::Clock::AdvanceVirtual(1000);
    EXPECT_EQ(Util::Shuffle(list), a);
    // Across the 1000 seeds the orders differ.
    std::vector<std::vector<int>> seen;
    // Clock values 0 to 19 ms give twenty different seeds.
    for (int ms = 0; ms < 20; ++ms) {
        Platform::Clock::SetVirtual(ms);
        seen.push_back(Util::Shuffle(list));
    }
    // std::unique only drops equal neighbours, hence the sort first. The distance to the end it
    // returns is the number of distinct orders, and asking for more than 10 of 20 leaves room for
    // seeds that happen to agree.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 10);

    EXPECT_TRUE(Util::Shuffle(std::vector<int>{}).empty());
    EXPECT_EQ(Util::Shuffle(std::vector<int>{9}), std::vector<int>{9});
    // A fixed-size array is accepted as well as a vector.
    const std::array<int, 3> arr = {1, 2, 3};
    auto shuffled = Util::Shuffle(arr);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), arr.begin()));
    Platform::Clock::UseSystem();
}

TEST(UtilLists, FilterFirstAndContains) {
    const std::vector<int> numbers = {5, 2, 8, 3};
    EXPECT_EQ(Util::FilterList(numbers, [](int v) { return v > 2; }), (std::vector<int>{5, 8, 3}));
    EXPECT_TRUE(Util::FilterList(numbers, [](int v) { return v > 9; }).empty());
    // A null list filters to an empty one, whereas FirstOrDefault throws on the same pointer
    // further down.
    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(Util::FilterList(none, [](int) { return true; }).empty());

    // Both 2 and 3 are below 4; the earlier one in the list is returned.
    EXPECT_EQ(Util::FirstOrDefault(numbers, [](int v) { return v < 4; }), 2);
    EXPECT_EQ(Util::FirstOrDefault(numbers, [](int v) { return v > 9; }), 0);
    EXPECT_EQ(Util::FirstOrDefault(numbers), 5);
    // Without a match the element type's default comes back: 0 for the integers above, a null
    // pointer here.
    const std::vector<std::shared_ptr<int>> objects = {std::make_shared<int>(1)};
    EXPECT_EQ(Util::FirstOrDefault(objects, [](const auto& p) { return *p == 7; }), nullptr);
    EXPECT_THROW(Util::FirstOrDefault(none, [](int) { return true; }), Util::ArgumentNullError);

    const std::vector<std::string> texts = {"Alpha", "beta"};
    EXPECT_TRUE(Util::Contains(&texts, "beta"));
    // Texts compare with case, so "alpha" does not match "Alpha".
    EXPECT_FALSE(Util::Contains(&texts, "alpha"));
    EXPECT_FALSE(Util::Contains(static_cast<const std::vector<std::string>*>(nullptr), "beta"));
    // An entry without a value can itself be searched for, and when "b" is sought it simply does
    // not match.
    const std::vector<std::optional<std::string>> withNull = {"a", std::nullopt};
    EXPECT_TRUE(Util::Contains(&withNull, std::nullopt));
    EXPECT_FALSE(Util::Contains(&withNull, std::optional<std::string>("b")));

    EXPECT_TRUE(Util::Contains(numbers, 8));
    EXPECT_FALSE(Util::Contains(numbers, 4));
    // The search for 3 meets the entry without a value and throws, whereas the pointer form above
    // just answered false.
    const std::vector<std::optional<int>> holes = {1, std::nullopt};
    EXPECT_THROW(Util::Contains(holes, std::optional<int>(3)), Util::ArgumentNullError);
}

TEST(UtilLists, ComparisonsSortByAField) {
    struct Item {
        int order;
        std::optional<std::string> name;
    };
    std::vector<Item> items = {{3, "c"}, {1, "a"}, {2, std::nullopt}};
    auto ascending = Util::GetComparisonAscending<Item>([](const Item& i) { return i.order; });
    auto descending = Util::GetComparisonDescending<Item>([](const Item& i) { return i.order; });
    EXPECT_LT(ascending(items[1], items[0]), 0);
    EXPECT_EQ(ascending(items[0], items[0]), 0);
    // Descending swaps the sign: order 1 against order 3 gives a positive result, so the 3 belongs
    // in front.
    EXPECT_GT(descending(items[1], items[0]), 0);
    // The comparison returns a signed number, while std::stable_sort needs a strict "comes
    // before", hence the test for less than 0.
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return ascending(a, b) < 0; });
    EXPECT_EQ(items[0].order, 1);
    EXPECT_EQ(items[2].order, 3);

    // After the sort the items are "a", the nameless one and "c". With the nameless item on the
    // right the result is positive, but on the left it throws, so the outcome depends on the
    // argument order.
    auto byName = Util::GetComparisonAscending<Item>([](const Item& i) { return i.name; });
    EXPECT_GT(byName(items[0], items[1]), 0);  // "a" vs empty
    EXPECT_THROW(byName(items[1], items[0]), Util::ArgumentNullError);
}

TEST(UtilSha1, HashesTheAsciiForm) {
    EXPECT_EQ(Util::SHA1Encode("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Util::SHA1Encode(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // Characters outside ASCII are replaced by '?' before hashing, one for each character and not
    // for each byte: the two-byte C3 A9 and the four-byte character below both become a single
    // '?'.
    EXPECT_EQ(Util::SHA1Encode("caf\xC3\xA9"), Util::SHA1Encode("caf?"));
    EXPECT_EQ(Util::SHA1Encode("\xF0\x9F\x90\x82!"), Util::SHA1Encode("?!"));
}

TEST(UtilJson, DeSerializeJsonParsesObjectsStrictly) {
    // No text at all gives a null document, while an empty text is a parse error, as the list of
    // bad inputs below shows.
    EXPECT_TRUE(Util::DeSerializeJSON(std::nullopt).IsNull());
    Document empty = Util::DeSerializeJSON("{}");
    EXPECT_TRUE(empty.IsObject());
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(Util::DeSerializeJSON(R"({"a":[1]})").Find("a")->Size(), 1u);
    // This is valid JSON, so it fails with a different error than malformed text does.
    EXPECT_THROW(Util::DeSerializeJSON("[1,2]"), Util::JsonNotAnObjectError);
    for (const char* bad : {"", "{", "nope", "{\"a\":1}}"}) {
        // EXPECT_THROW would not show the message, so the exception is caught by hand and
        // ADD_FAILURE covers the case where nothing is thrown. Each bad input, including the one
        // with a brace too many, has to give the same fixed text.
        try {
            Util::DeSerializeJSON(bad);
            ADD_FAILURE() << bad;
        } catch (const Platform::Json::ParseError& e) {
            EXPECT_STREQ(e.what(), "Invalid JSON string");
        }
    }
}

TEST(UtilRot47, MapsThePrintableRangeAndUndoesItself) {
    // The 94 characters from '!' (33) to '~' (126) move on by 47 and wrap around: '!' becomes 33 +
    // 47 = 80, 'P', and '~' becomes 126 + 47 - 94 = 79, 'O'.
    EXPECT_EQ(Util::ROT47Str("!"), "P");
    EXPECT_EQ(Util::ROT47Str("~"), "O");
    EXPECT_EQ(Util::ROT47Str("abc"), "234");
    // Space, control characters and bytes above 126 lie outside the range and stay as they are.
    EXPECT_EQ(Util::ROT47Str(" \t\n\xC3\xA9"), " \t\n\xC3\xA9");
    EXPECT_EQ(Util::ROT47Str(""), "");
    EXPECT_EQ(Util::ROT47Str(R"({"b":2})"), "LQ3QiaN");
    std::string all;
    // Covers each possible byte value, zero included. Two passes shift by 94, the size of the
    // range, so the text must come back unchanged.
    for (int c = 0; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(Util::ROT47Str(Util::ROT47Str(all)), all);
}

class UtilLoaders : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folders are process-wide settings, so TearDown has to reset them for the tests that
        // follow.
        Platform::Files::SetResourcesRoot(resources.Path());
        Platform::Files::SetCacheDir(cache.Path());
    }
    void TearDown() override {
        Platform::Files::SetResourcesRoot({});
        Platform::Files::SetCacheDir({});
    }
    void Resource(const std::string& name, const std::string& text) {
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(Platform::Files::WriteFileAtomic(resources.Path() / (name + ".json"), text));
    }
    // A copy lies in the cache under its bare name, without the .json ending that a resource gets.
    void CacheCopy(const std::string& name, const std::string& text) {
        ASSERT_TRUE(Platform::Files::WriteFileAtomic(cache.Path() / name, text));
    }
    TestSupport::TempDir resources;
    TestSupport::TempDir cache;
};

TEST_F(UtilLoaders, ResourceLoaderAnswersEveryKindOfText) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no such resource
        bool document;
        bool raises;
    };
    // A missing, empty or unparsable resource gives a null document, and a leading byte order mark
    // is tolerated. Only text that parses to something other than an object raises an error.
    const std::vector<Case> cases = {
        {"Good", R"({"Cards":[{"id":"a"}]})", true, false},
        {"Bom", "\xEF\xBB\xBF{\"a\":1}", true, false},
        {"Missing", nullptr, false, false},
        {"Empty", "", false, false},
        {"Truncated", R"({"Cards":[{"id")", false, false},
        {"Garbage", "\x01\x02\xff", false, false},
        {"Array", "[1,2]", false, true},
        {"Number", "5", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) {
            Resource(std::string("Dir/") + c.name, c.text);
        }
        const std::string name = std::string("Dir/") + c.name;
        if (c.raises) {
            EXPECT_THROW(Util::DeSerializeJsonDocFromResource(name), Util::JsonNotAnObjectError);
            continue;
        }
        Document doc = Util::DeSerializeJsonDocFromResource(name);
        EXPECT_EQ(doc.IsObject(), c.document);
        EXPECT_EQ(doc.IsNull(), !c.document);
    }
    EXPECT_EQ(Util::ReadTextFromResource("Dir/Good").value_or(""), R"({"Cards":[{"id":"a"}]})");
    EXPECT_FALSE(Util::ReadTextFromResource("Dir/Missing").has_value());
}

TEST_F(UtilLoaders, FileLoaderIsStrict) {
    const auto path = cache.Path() / "doc";
    // Nothing has been written to this path yet, so this is the missing file case. Missing and
    // empty both give null; unlike the resource loader, this one throws on malformed text.
    EXPECT_TRUE(Util::DeSerializeJsonDocFromFile(path).IsNull());
    CacheCopy("doc", "");
    EXPECT_TRUE(Util::DeSerializeJsonDocFromFile(path).IsNull());
    CacheCopy("doc", "{oops");
    EXPECT_THROW(Util::DeSerializeJsonDocFromFile(path), Platform::Json::ParseError);
    CacheCopy("doc", "[]");
    EXPECT_THROW(Util::DeSerializeJsonDocFromFile(path), Util::JsonNotAnObjectError);
    // The decoder runs before the parser: the stored text is not JSON until ROT47 has been undone.
    CacheCopy("doc", Util::ROT47Str(R"({"b":2})"));
    Document decoded =
        Util::DeSerializeJsonDocFromFile(path, [](std::string_view t) { return Util::ROT47Str(t); });
    EXPECT_EQ(decoded.Find("b")->AsInt(), 2);
    // An empty text is not handed to the decoder.
    CacheCopy("doc", "");
    bool called = false;
    EXPECT_TRUE(Util::DeSerializeJsonDocFromFile(path, [&](std::string_view t) {
                    called = true;
                    return std::string(t);
                }).IsNull());
    EXPECT_FALSE(called);
}

TEST_F(UtilLoaders, CacheCopyTakesPrecedenceWhenItHoldsADocument) {
    Resource("HornRush/Cards", R"({"from":"resource"})");
    // Each document names its own origin, so this tells which of the two was used. The key has to
    // be present, as the result of Find is not checked.
    auto from = [](const Document& d) { return d.Find("from")->AsString(); };
    EXPECT_EQ(from(Util::DeSerializeJsonDocFromCacheOrResource("HornRush/Cards")), "resource");

    struct Case {
        const char* copy;
        const char* expected;
    };
    // An empty, broken or non-object copy falls back to the resource without an exception,
    // although the file loader on its own throws for the last two.
    for (const Case& c : std::vector<Case>{{R"({"from":"cache"})", "cache"},
                                           {"", "resource"},
                                           {"{broken", "resource"},
                                           {"[1]", "resource"}}) {
        SCOPED_TRACE(c.copy);
        CacheCopy("HornRush/Cards", c.copy);
        EXPECT_EQ(from(Util::DeSerializeJsonDocFromCacheOrResource("HornRush/Cards")), c.expected);
    }

    // The encoded form decodes both the copy and the resource.
    Resource("Enc", Util::ROT47Str(R"({"from":"resource"})"));
    EXPECT_EQ(from(Util::DeSerializeEncodedJsonDocFromCacheOrResource("Enc")), "resource");
    CacheCopy("Enc", Util::ROT47Str(R"({"from":"cache"})"));
    EXPECT_EQ(from(Util::DeSerializeEncodedJsonDocFromCacheOrResource("Enc")), "cache");
}

// A copy whose items hold another kind than the packaged items counts as unreadable: the items
// would otherwise stop whatever reads them later (a turn routine, the count-down).
TEST_F(UtilLoaders, CacheCopyOfOtherKindsGivesThePackagedCatalogueWithOneWarning) {
    // The packaged items set the kind expected under each key. Here big and extra occur only in
    // the second item, yet the first item of a copy is held to them too, as the case for
    // Cards[0].extra.n shows.
    Resource("HornRush/Cards",
             R"({"from":"resource","Cards":[{"Id":"a","mana":2,"ispc":false,"mfv":1.5,"tags":["x"]},)"
             R"({"Id":"b","mana":3,"ispc":true,"mfv":1,"big":5000000000,"extra":{"n":1}}]})");
    auto from = [](const Document& d) { return d.Find("from")->AsString(); };
    struct Case {
        const char* cards;  // the copy's card list
        const char* expected;
        const char* place;  // named in the warning
    };
    // Numbers are checked for range as well as kind. 1099511627776 is 2^40 and too wide for mana,
    // while big may hold 9000000000 because its packaged value already exceeds 32 bits. 1e300 does
    // not fit a float, but the whole number 2 is fine for mfv. Entries that are no objects are
    // passed over yet still count in the reported index, so [7,{"mana":true}] names Cards[1].
    for (const Case& c : std::vector<Case>{
             {R"([{"Id":"z","mana":9,"ispc":true,"mfv":2}])", "cache", nullptr},
             {R"([{"Id":"z","mfv":7,"new":"anything","extra":{"n":2}}])", "cache", nullptr},  // fewer, more
             {R"([{"Id":"z","big":9000000000}])", "cache", nullptr},  // as wide as the packaged one
             {R"([])", "cache", nullptr},
             {R"([{"Id":"z","ispc":1}])", "resource", "Cards[0].ispc"},
             {R"([{"Id":"z"},{"mana":"three"}])", "resource", "Cards[1].mana"},
             {R"([{"mana":2.5}])", "resource", "Cards[0].mana"},
             {R"([{"mana":1099511627776}])", "resource", "Cards[0].mana"},
             {R"([{"mfv":"1.5"}])", "resource", "Cards[0].mfv"},
             {R"([{"mfv":1e300}])", "resource", "Cards[0].mfv"},
             {R"([{"Id":7}])", "resource", "Cards[0].Id"},
             {R"([{"tags":[1]}])", "cache", nullptr},  // left out by the list's reader
             {R"([{"tags":[["x"]]}])", "cache", nullptr},
             {R"([{"extra":{"n":"one"}}])", "resource", "Cards[0].extra.n"},
             {R"([7,"x",null])", "cache", nullptr},  // no items made of them
             {R"([7,{"mana":true}])", "resource", "Cards[1].mana"},
             {R"({"Id":"z"})", "resource", "Cards"},
         }) {
        SCOPED_TRACE(c.cards);
        CacheCopy("HornRush/Cards", std::string(R"({"from":"cache","Cards":)") + c.cards + "}");
        Platform::Log::StartCapture();
        // Counts the lines already held, so that the erase below leaves just what this case
        // logged.
        const std::size_t before = Platform::Log::CapturedLines().size();
        EXPECT_EQ(from(Util::DeSerializeJsonDocFromCacheOrResource("HornRush/Cards")), c.expected);
        std::vector<std::string> lines = Platform::Log::CapturedLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        if (c.place == nullptr) {
            EXPECT_TRUE(lines.empty());
        } else {
            // Asserted and not merely expected, because lines[0] is read next.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.place), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("using the packaged resource"), std::string::npos) << lines[0];
        }
    }
}

TEST_F(UtilLoaders, SaversWriteCompactTextAndReportFailureAsFalse) {
    // The spaces between the tokens must vanish when saving, while the one inside "x y" has to
    // stay.
    Document doc = Util::DeSerializeJSON(R"({ "b" : 2, "s" : "x y" })");
    const auto path = cache.Path() / "out" / "doc.json";
    ASSERT_TRUE(Util::SerializeJsonDocToFile(path, doc));
    EXPECT_EQ(Platform::Files::ReadFile(path).value_or(""), R"({"b":2,"s":"x y"})");
    ASSERT_TRUE(Util::SerializeJsonDocToEncodedFile(path, doc));
    EXPECT_EQ(Platform::Files::ReadFile(path).value_or(""), Util::ROT47Str(R"({"b":2,"s":"x y"})"));

    EXPECT_FALSE(Util::SerializeJsonDocToFile(path, Document()));
    EXPECT_FALSE(Util::SerializeJsonDocToFile(cache.Path(), doc));  // a folder is in the way
    // An exception from the encoder is caught by the saver and comes back as false.
    EXPECT_FALSE(Util::SerializeJsonDocToFile(
        path, doc, [](std::string_view) -> std::string { throw std::runtime_error("encoder failed"); }));
    // A document that contains itself has no finite text, so saving it has to end with false
    // instead of running on.
    Document cyclic = Document::Object();
    cyclic.Set("self", cyclic);
    EXPECT_FALSE(Util::SerializeJsonDocToFile(path, cyclic));
    // Removes the self reference, so the document does not keep itself alive after the test.
    cyclic.Clear();
    // The failed saves to this path left it untouched: it still holds the text of the last
    // successful one.
    EXPECT_EQ(Platform::Files::ReadFile(path).value_or(""), Util::ROT47Str(R"({"b":2,"s":"x y"})"));
}

TEST(UtilPackagedResources, EveryPackagedJsonResourceReadsAsADocument) {
    // The tests run with HORN_RUSH_RESOURCES pointing at the packaged folder.
    const std::filesystem::path root = Platform::Files::ResourcesRoot();
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        // Turns a path such as root/a/b.json into "a/b", the form the loader takes: relative to
        // the root, without the ending and with forward slashes on every platform.
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(Util::DeSerializeJsonDocFromResource(name).IsObject());
        ++count;
    }
    // An empty folder would otherwise pass without a single file having been read.
    EXPECT_GT(count, 0);
}
