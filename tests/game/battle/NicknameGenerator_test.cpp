/*
 * Checks that a nickname is a name drawn from the "Names" array of a JSON document with a number
 * directly after it, and that "Rival" stands in when the document offers no name. Small documents
 * and seeded generators make the first tests repeatable, while the last one reads the packaged
 * list. NumberAfter does the common checking of the form.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/battle/NicknameGenerator.h"
#include "platform/json/Reader.h"

using HornRush::NicknameGenerator;

namespace {

// The number after the name: 0 to 997, digits only, directly after the name.
int NumberAfter(const std::string& nickname, const std::string& name) {
    // With a start position of 0, rfind tests only for a prefix and gives 0 when the name comes
    // first.
    EXPECT_EQ(nickname.rfind(name, 0), 0u) << nickname;
    const std::string digits = nickname.substr(name.size());
    EXPECT_FALSE(digits.empty());
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << nickname;
    return std::stoi(digits);
}

}  // namespace

TEST(NicknameGenerator, OneNameGivesThatNameAndANumberUpTo997) {
    const auto doc = Platform::Json::ParseStrict(R"({"Names": ["Solo"]})");
    Platform::Random random(7);
    std::set<int> numbers;
    // If the 998 values are equally likely, one given value is missed by 3000 draws with a chance
    // of about 5 percent. The fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 3000; ++i) {
        const int n = NumberAfter(NicknameGenerator::RandomNicknameFrom(doc, random), "Solo");
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 997);
        numbers.insert(n);
    }
    // Both ends of the range come up.
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 997);
}

TEST(NicknameGenerator, DrawsOnlyTextsAndRepeatsForTheSameSeed) {
    const auto doc = Platform::Json::ParseStrict(R"({"Names": ["A", 5, null, "B"]})");
    Platform::Random first(42);
    Platform::Random second(42);
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string a = NicknameGenerator::RandomNicknameFrom(doc, first);
        // Both generators must be used once per round, or they would fall out of step and the
        // comparison would mean nothing.
        EXPECT_EQ(a, NicknameGenerator::RandomNicknameFrom(doc, second));
        ASSERT_TRUE(a[0] == 'A' || a[0] == 'B') << a;
        seen.insert(a[0]);
    }
    EXPECT_EQ(seen.size(), 2u);

    Platform::Random random(1);
    // An empty list, a missing key and a value that is not a list all lead to the fallback name.
    // The returned number is ignored because NumberAfter makes its own checks.
    for (const char* text : {R"({"Names": []})", R"({"Other": ["x"]})", R"({"Names": "x"})"}) {
        NumberAfter(NicknameGenerator::RandomNicknameFrom(Platform::Json::ParseStrict(text), random),
                    "Rival");
    }
    NumberAfter(NicknameGenerator::RandomNicknameFrom(Orlo::Document(), random), "Rival");
}

TEST(NicknameGenerator, PackagedListHasOurNames) {
    const Orlo::Document doc = NicknameGenerator::NickNamesJson();
    ASSERT_TRUE(doc.IsObject());
    const auto* names = doc.Find("Names");
    ASSERT_NE(names, nullptr);
    std::set<std::string> unique;
    for (const auto& name : names->Elements()) {
        ASSERT_TRUE(name.IsString());
        EXPECT_FALSE(name.AsString().empty());
        unique.insert(name.AsString());
    }
    EXPECT_GE(unique.size(), 50u);
    EXPECT_EQ(unique.size(), names->Size());

    const std::string nickname = NicknameGenerator::RandomNickname();
    // Cuts the number off from the right, so "Solo12" becomes "Solo". A packaged name that itself
    // ended in a digit would be cut too short and not be found in the set.
    const auto end = nickname.find_last_not_of("0123456789");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(unique.count(nickname.substr(0, end + 1)), 1u) << nickname;
}
