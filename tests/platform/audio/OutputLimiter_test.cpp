#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/audio/OutputLimiter.h"

namespace Platform {
namespace {

constexpr int kRate = 44100;

// Interleaved stereo: a sine of the given amplitude on both channels.
std::vector<float> Sine(float amplitude, float seconds, float hz = 220.0f) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const float s = amplitude * std::sin(6.2831853f * hz * static_cast<float>(f) / kRate);
        out[2 * f] = s;
        out[2 * f + 1] = -s;
    }
    return out;
}

float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

TEST(OutputLimiter, KeepsEveryMixWithinTheCeilingAndQuietOnesUntouched) {
    struct Case {
        const char* name;
        float amplitude;
        bool limited;
    };
    // Several clips at full level summed: up to four times full scale.
    const std::vector<Case> cases = {{"quiet", 0.5f, false},
                                     {"just under", 0.89f, false},
                                     {"two clips", 1.8f, true},
                                     {"four clips", 3.9f, true}};
    for (const auto& c : cases) {
        OutputLimiter limiter(kRate, 2);
        const auto original = Sine(c.amplitude, 0.2f);
        auto mixed = original;
        limiter.Process(mixed.data(), mixed.size() / 2);
        EXPECT_LE(Peak(mixed), OutputLimiter::kCeiling) << c.name;
        EXPECT_EQ(limiter.LimitedFrames() > 0, c.limited) << c.name;
        EXPECT_EQ(limiter.Frames(), original.size() / 2) << c.name;
        if (!c.limited) {
            // The same samples, a look-ahead later.
            const std::size_t delay = 2 * OutputLimiter::kLookAheadFrames;
            EXPECT_TRUE(std::equal(original.begin(), original.end() - delay, mixed.begin() + delay))
                << c.name;
            EXPECT_TRUE(std::all_of(mixed.begin(), mixed.begin() + delay, [](float s) { return s == 0.0f; }));
        } else {
            // Turned down, not cut off: the loud sound still reaches the ceiling, with rounded tops
            // (no run of samples pressed flat against it).
            EXPECT_GT(Peak(mixed), 0.95f * OutputLimiter::kCeiling) << c.name;
            int flatRun = 0;
            int longestFlatRun = 0;
            for (std::size_t i = 0; i < mixed.size(); i += 2) {
                flatRun = std::fabs(mixed[i]) > OutputLimiter::kCeiling - 1e-4f ? flatRun + 1 : 0;
                longestFlatRun = std::max(longestFlatRun, flatRun);
            }
            EXPECT_LT(longestFlatRun, 3) << c.name;
        }
    }
}

TEST(OutputLimiter, RandomLoudBurstsInSmallBuffersNeverPassTheCeiling) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> levels(0.0f, 4.0f);
    OutputLimiter limiter(kRate, 2);
    std::vector<float> buffer(2 * 256);
    float peak = 0.0f;
    for (int block = 0; block < 200; ++block) {
        const float level = levels(random);
        std::uniform_real_distribution<float> samples(-level, level);
        for (float& s : buffer) {
            s = samples(random);
        }
        limiter.Process(buffer.data(), 256);
        peak = std::max(peak, Peak(buffer));
    }
    EXPECT_LE(peak, OutputLimiter::kCeiling);
    EXPECT_GT(peak, 0.8f);
}

TEST(OutputLimiter, TheGainComesBackAfterALoudMomentWithinTheRelease) {
    OutputLimiter limiter(kRate, 2);
    auto loud = Sine(3.0f, 0.05f);
    limiter.Process(loud.data(), loud.size() / 2);
    EXPECT_LT(limiter.Gain(), 0.35f);

    // Quiet sound after it: turned down at first, untouched again well after the release time.
    auto quiet = Sine(0.3f, 2.0f);
    limiter.Process(quiet.data(), quiet.size() / 2);
    EXPECT_FLOAT_EQ(limiter.Gain(), 1.0f);
    // (The first look-ahead of frames out is still the loud sound's end.)
    const auto quietFrom = quiet.begin() + 2 * OutputLimiter::kLookAheadFrames;
    const std::size_t firstMoment = 2 * kRate / 100;  // 10 ms
    EXPECT_LT(Peak(std::vector<float>(quietFrom, quietFrom + firstMoment)), 0.25f);
    EXPECT_NEAR(Peak(quiet, quiet.size() - 2 * kRate / 10), 0.3f, 1e-3f);
}

}  // namespace
}  // namespace Platform
