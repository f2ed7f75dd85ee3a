#pragma once

#include <cstddef>
#include <vector>

namespace Platform {

// The last stage of the mix: a look-ahead peak limiter on interleaved float samples (1.0 = full
// scale). Output runs kLookAheadFrames behind the input, so the gain can be eased down before a peak
// arrives instead of flattening it: no sample ever leaves above the ceiling, and the gain then comes
// back up smoothly over the release time. Sounds that stay below the ceiling pass untouched.
class OutputLimiter {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.12f;
    static constexpr std::size_t kLookAheadFrames = 64;  // 1.5 ms at 44.1 kHz

    OutputLimiter(int sampleRate, int channels, float ceiling = kCeiling,
                  float releaseSeconds = kReleaseSeconds);

    // In place: `frames` frames of the configured channel count go in, as many come out, delayed.
    void Process(float* samples, std::size_t frames);

    // 1 when the mix passes untouched.
    float Gain() const { return static_cast<float>(applied_); }
    // Frames that came out turned down by more than 0.1 dB, and in all; the lowest gain so far.
    std::size_t LimitedFrames() const { return limitedFrames_; }
    std::size_t Frames() const { return frames_; }
    float LowestGain() const { return static_cast<float>(lowest_); }

private:
    double RequiredGainOf(const float* frame) const;

    std::size_t channels_;
    float ceiling_;
    // Double: a gain creeping back to 1 by a few millionths a frame would stall on float rounding.
    double release_;  // how much of the distance to the target gain is left after one frame
    double envelope_ = 1.0;
    double applied_ = 1.0;

    std::vector<float> delayed_;            // the last kLookAheadFrames input frames
    std::vector<double> required_;          // the gain each of them needs
    std::vector<double> envelope_history_;  // the envelope over the same frames, for the average
    double envelopeSum_ = 0.0;
    std::size_t cursor_ = 0;

    double lowest_ = 1.0;
    std::size_t limitedFrames_ = 0;
    std::size_t frames_ = 0;
};

}  // namespace Platform
