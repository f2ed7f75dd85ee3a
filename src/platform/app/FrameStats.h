#pragma once

#include <array>
#include <cstdint>

namespace Platform {

// The frame figures the debug overlay shows: the times of the last kFrames frames in a ring, and
// the latest frame's ticks and drawing counts. Fixed size, so recording never allocates.
class FrameStats {
public:
    static constexpr int kFrames = 120;

    // One finished frame: real seconds since the one before, fixed steps it took.
    void RecordFrame(float seconds, int ticks);
    // What drawing the latest frame took: drawables and draw calls.
    void RecordDrawn(int drawables, int drawCalls);

    // Frames held, up to kFrames.
    int Count() const { return count_; }
    // The index-th held frame time in seconds, 0 the oldest.
    float FrameTime(int index) const;
    float LatestFrameTime() const { return count_ == 0 ? 0.0f : FrameTime(count_ - 1); }
    float AverageFrameTime() const;
    float LongestFrameTime() const;
    // Frames a second over the held frames; 0 with none.
    float FramesPerSecond() const;

    int LastTicks() const { return lastTicks_; }
    int LastDrawables() const { return lastDrawables_; }
    int LastDrawCalls() const { return lastDrawCalls_; }

    void Clear();

private:
    std::array<float, kFrames> times_{};
    int next_ = 0;  // where the next time goes
    int count_ = 0;
    int lastTicks_ = 0;
    int lastDrawables_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace Platform
