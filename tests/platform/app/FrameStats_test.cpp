/*
 * Overfills the ring of frame times, checks its order, limits and averages against values worked
 * out by hand, and then clears it to see that it starts afresh.
 */
#include <gtest/gtest.h>

#include "platform/app/FrameStats.h"

using namespace Platform;

TEST(FrameStats, TheRingHoldsTheLastFramesOldestFirst) {
    FrameStats stats;
    EXPECT_EQ(stats.Count(), 0);
    EXPECT_EQ(stats.FramesPerSecond(), 0.0f);
    EXPECT_EQ(stats.LatestFrameTime(), 0.0f);

    // Ten more than the ring holds: frame i lasts i milliseconds, the 50th is a hitch.
    const int recorded = FrameStats::kFrames + 10;
    for (int i = 1; i <= recorded; ++i) {
        stats.RecordFrame(i == 50 ? 0.5f : 0.001f * static_cast<float>(i), i % 3);
    }
    ASSERT_EQ(stats.Count(), FrameStats::kFrames);
    EXPECT_FLOAT_EQ(stats.FrameTime(0), 0.011f);  // frames 1 to 10 have left the ring
    // Index 0 is frame 11, so the hitch at frame 50 sits at 50 - 11 = 39.
    EXPECT_FLOAT_EQ(stats.FrameTime(39), 0.5f);
    EXPECT_FLOAT_EQ(stats.FrameTime(FrameStats::kFrames - 1), 0.130f);
    EXPECT_FLOAT_EQ(stats.LatestFrameTime(), 0.130f);
    // An index outside the recorded frames gives 0 on either side.
    EXPECT_EQ(stats.FrameTime(FrameStats::kFrames), 0.0f);
    EXPECT_EQ(stats.FrameTime(-1), 0.0f);
    EXPECT_FLOAT_EQ(stats.LongestFrameTime(), 0.5f);
    EXPECT_EQ(stats.LastTicks(), recorded % 3);

    // 11..130 ms, with 50 ms replaced by 500 ms.
    double sum = 0.0;
    // Frames 11 to 130 add up to 8.46 s, and the hitch adds 0.45 s: 8.91 s over 120 frames, a mean
    // of 0.07425 s or about 13.5 frames a second.
    for (int i = 11; i <= recorded; ++i) {
        sum += i == 50 ? 0.5 : 0.001 * i;
    }
    EXPECT_NEAR(stats.AverageFrameTime(), sum / FrameStats::kFrames, 1e-6);
    EXPECT_NEAR(stats.FramesPerSecond(), FrameStats::kFrames / sum, 1e-3);

    stats.RecordDrawn(12, 30);
    EXPECT_EQ(stats.LastDrawables(), 12);
    EXPECT_EQ(stats.LastDrawCalls(), 30);
    stats.Clear();
    EXPECT_EQ(stats.Count(), 0);
    EXPECT_EQ(stats.LastDrawCalls(), 0);
    // After Clear the next frame is the oldest again, at index 0, and no earlier time weighs on
    // the rate.
    stats.RecordFrame(0.02f, 1);
    EXPECT_FLOAT_EQ(stats.FrameTime(0), 0.02f);
    EXPECT_FLOAT_EQ(stats.FramesPerSecond(), 50.0f);
}
