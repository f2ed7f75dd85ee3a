#include "platform/audio/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr double kUnity = 0.99999;
constexpr double kAudible = 0.9886;  // -0.1 dB
}  // namespace

OutputLimiter::OutputLimiter(int sampleRate, int channels, float ceiling, float releaseSeconds)
    : channels_(static_cast<std::size_t>(std::max(channels, 1))),
      ceiling_(std::clamp(ceiling, 0.01f, 1.0f)),
      release_(
          std::exp(-1.0 / (std::max(static_cast<double>(releaseSeconds), 0.001) * std::max(sampleRate, 1)))),
      delayed_(kLookAheadFrames * channels_, 0.0f),
      required_(kLookAheadFrames, 1.0),
      envelope_history_(kLookAheadFrames, 1.0),
      envelopeSum_(static_cast<double>(kLookAheadFrames)) {}

double OutputLimiter::RequiredGainOf(const float* frame) const {
    float peak = 0.0f;
    for (std::size_t c = 0; c < channels_; ++c) {
        peak = std::max(peak, std::fabs(frame[c]));
    }
    return peak > ceiling_ ? static_cast<double>(ceiling_) / peak : 1.0;
}

void OutputLimiter::Process(float* samples, std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels_;
        float* slot = delayed_.data() + cursor_ * channels_;
        // The lowest gain needed by the new frame, the one leaving now (still in its slot) and every
        // one between, held while such a frame is there...
        const double incoming = RequiredGainOf(frame);
        const double held = std::min(incoming, *std::min_element(required_.begin(), required_.end()));
        required_[cursor_] = incoming;
        // ...released slowly once it has gone...
        envelope_ = held < envelope_ ? held : held + (envelope_ - held) * release_;
        if (held == 1.0 && envelope_ > kUnity) {
            envelope_ = 1.0;
        }
        // ...and averaged over the look-ahead: every term of the average covers the frame leaving
        // now, so the average is never above the gain that frame needs, and it ramps instead of jumping.
        envelopeSum_ += envelope_ - envelope_history_[cursor_];
        envelope_history_[cursor_] = envelope_;
        applied_ = std::min(envelopeSum_ / static_cast<double>(kLookAheadFrames), 1.0);

        // The oldest frame leaves through the gain; the new one takes its place.
        const auto gain = static_cast<float>(applied_);
        for (std::size_t c = 0; c < channels_; ++c) {
            const float out = slot[c];
            slot[c] = frame[c];
            // The clamp only takes off the last bit of rounding.
            frame[c] = applied_ < 1.0 ? std::clamp(out * gain, -ceiling_, ceiling_) : out;
        }
        if (applied_ < kAudible) {
            ++limitedFrames_;
        }
        lowest_ = std::min(lowest_, applied_);
        cursor_ = (cursor_ + 1) % kLookAheadFrames;
    }
    frames_ += frames;
}

}  // namespace Platform
