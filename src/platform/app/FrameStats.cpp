/*
 * Keeps recent frame times in a ring and works out figures from them. Once the ring is full, each
 * new time overwrites the oldest. The average and the maximum read the slots in storage order,
 * since order does not affect them.
 */
#include "platform/app/FrameStats.h"

#include <algorithm>

namespace Platform {

void FrameStats::RecordFrame(float seconds, int ticks) {
    times_[static_cast<std::size_t>(next_)] = std::max(seconds, 0.0f);
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
    lastTicks_ = ticks;
}

void FrameStats::RecordDrawn(int drawables, int drawCalls) {
    lastDrawables_ = drawables;
    lastDrawCalls_ = drawCalls;
}

float FrameStats::FrameTime(int index) const {
    if (index < 0 || index >= count_) {
        return 0.0f;
    }
    // Until the ring fills, slot 0 is the oldest; after that it is the slot due to be overwritten.
    // With next_ at 5, index 119 reads slot 124 % 120 = 4.
    const int oldest = count_ < kFrames ? 0 : next_;
    return times_[static_cast<std::size_t>((oldest + index) % kFrames)];
}

float FrameStats::AverageFrameTime() const {
    if (count_ == 0) {
        return 0.0f;
    }
    double sum = 0.0;
    for (int i = 0; i < count_; ++i) {
        sum += times_[static_cast<std::size_t>(i)];
    }
    return static_cast<float>(sum / count_);
}

float FrameStats::LongestFrameTime() const {
    float longest = 0.0f;
    for (int i = 0; i < count_; ++i) {
        longest = std::max(longest, times_[static_cast<std::size_t>(i)]);
    }
    return longest;
}

float FrameStats::FramesPerSecond() const {
    const float average = AverageFrameTime();
    return average > 0.0f ? 1.0f / average : 0.0f;
}

void FrameStats::Clear() {
    *this = FrameStats{};
}

}  // namespace Platform
