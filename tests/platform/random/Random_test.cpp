/*
 * Checks the random generator's contract: equal seeds repeat a sequence, integer ranges leave out
 * their upper bound, and float ranges accept results on either bound. The later tests cover the
 * two shared sources of state, the clock that seeds new generators and the global generator.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/random/Random.h"

using Platform::Random;

TEST(Random, SameSeedSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 50; ++i) {
        da.push_back(a.Next(1000));
        db.push_back(b.Next(1000));
        dc.push_back(c.Next(1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    // Reseeding after 50 draws has to restart the sequence, not continue it.
    a.Seed(42);
    EXPECT_EQ(a.Next(1000), da.front());
}

TEST(Random, IntegersStayBelowTheExclusiveBoundAndCoverIt) {
    struct Case {
        int lo, hi;
    };
    Random r(7);
    for (const auto& c : std::vector<Case>{{0, 1}, {0, 5}, {-20, 20}, {1, 9999}, {10, 20}}) {
        std::map<int, int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = r.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++seen[v];
        }
        // Coverage is checked for narrow ranges. For {1, 9999}, 20000 draws give about two per
        // value, so some would be missed by chance.
        if (c.hi - c.lo <= 40) {
            EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo);
        }
    }
    // An empty or reversed integer range yields its lower argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
}

TEST(Random, FloatsIncludeBothBounds) {
    Random r(9);
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Range(1.1f, 6.5f);
        ASSERT_GE(v, 1.1f);
        ASSERT_LE(v, 6.5f);
        // Float bounds may come in either order, unlike the integer ones.
        const float w = r.Range(6.5f, 1.1f);
        ASSERT_GE(w, 1.1f);
        ASSERT_LE(w, 6.5f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    const double d = r.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
}

TEST(Random, ClockSeededGeneratorsFollowTheVirtualClock) {
    Platform::Clock::SetVirtual(1000);
    Random a = Random::FromClock();
    Random b = Random::FromClock();
    EXPECT_EQ(a.NextU64(), b.NextU64());
    // The clock now reads 1001, so the new generator has to match one seeded with 1001 directly.
    Platform::Clock::AdvanceVirtual(1);
    Random c = Random::FromClock();
    Random d(1001);
    EXPECT_EQ(c.NextU64(), d.NextU64());
    // The clock is shared by the whole process; left virtual, it would stand still for later
    // tests.
    Platform::Clock::UseSystem();
}

TEST(Random, GlobalGeneratorCanBeReseeded) {
    Random::SeedGlobal(5);
    const int first = Random::Global().Next(1 << 30);
    Random::SeedGlobal(5);
    EXPECT_EQ(Random::Global().Next(1 << 30), first);
}
