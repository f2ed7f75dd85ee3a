#include <gtest/gtest.h>

#include <string>

#include "app/SimMatchRunner.h"
#include "support/TempDir.h"

namespace HornRush::App {
namespace {

int Sum(const SimCardCounts& counts, int SimCardCount::*field) {
    int total = 0;
    for (const auto& [id, count] : counts) {
        total += count.*field;
    }
    return total;
}

// The counts agree with what the match itself shows: every point of health a side lost was taken
// by a bull of the other side that the observer saw score (a knock-out's last bull may take more
// than was left).
void ExpectDamageMatchesHealth(const SimMatchResult& r) {
    constexpr double kHealth = 65.0;
    const int byBlue = Sum(r.blue, &SimCardCount::damage);
    const int byRed = Sum(r.red, &SimCardCount::damage);
    if (r.redHealth > 0) {
        EXPECT_EQ(byBlue, kHealth - r.redHealth);
    } else {
        EXPECT_GE(byBlue, kHealth);
    }
    if (r.blueHealth > 0) {
        EXPECT_EQ(byRed, kHealth - r.blueHealth);
    } else {
        EXPECT_GE(byRed, kHealth);
    }
    EXPECT_EQ(r.knockOut, r.blueHealth <= 0 || r.redHealth <= 0);
}

TEST(SimMatch, CountsPlaysAndDamageOfBothSides) {
    TestSupport::TempDir cache;
    for (const bool vsPlayer : {false, true}) {
        std::string error;
        const auto r =
            SimMatchRunner::Play(4, SimMatchRunner::SeedFor(11, 4), vsPlayer, cache.Path(), &error);
        ASSERT_TRUE(r.has_value()) << error;
        EXPECT_EQ(r->index, 4);
        EXPECT_TRUE(r->result == "won" || r->result == "lost" || r->result == "tie") << r->result;
        EXPECT_GT(r->gameSeconds, 10.0);
        EXPECT_LE(r->gameSeconds, 107.0);
        // Both sides play from the first mana on: several cards each in any match.
        EXPECT_GE(Sum(r->blue, &SimCardCount::plays), 5);
        EXPECT_GE(Sum(r->red, &SimCardCount::plays), 5);
        ExpectDamageMatchesHealth(*r);
    }
}

TEST(SimMatch, AMatchDependsOnItsSeedOnly) {
    TestSupport::TempDir cache;
    const std::uint64_t seed = SimMatchRunner::SeedFor(5, 0);
    std::string error;
    const auto first = SimMatchRunner::Play(0, seed, false, cache.Path(), &error);
    ASSERT_TRUE(first.has_value()) << error;
    // Another match in between changes the profile and every process-wide state it touches.
    ASSERT_TRUE(SimMatchRunner::Play(1, SimMatchRunner::SeedFor(5, 1), false, cache.Path(), &error)) << error;
    const auto again = SimMatchRunner::Play(0, seed, false, cache.Path(), &error);
    ASSERT_TRUE(again.has_value()) << error;
    EXPECT_EQ(*again, *first);

    EXPECT_NE(SimMatchRunner::SeedFor(5, 0), SimMatchRunner::SeedFor(5, 1));
    EXPECT_NE(SimMatchRunner::SeedFor(5, 0), SimMatchRunner::SeedFor(6, 0));
}

}  // namespace
}  // namespace HornRush::App
