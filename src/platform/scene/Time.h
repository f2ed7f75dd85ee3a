#pragma once

#include <cstdint>

namespace Platform {

class World;

// The game clock, process-wide as in any engine: the World advances it once per frame and every
// system reads it. Game time is scaled by the time scale (0 freezes everything that runs in game
// time); unscaled time follows the frames as they were stepped.
class Time {
public:
    // Seconds of game time this frame (inside FixedUpdate: the fixed step).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Negative values are treated as 0.
    static void SetTimeScale(float scale);
    // Seconds since the world started, in game time and in unscaled time.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    // The fixed physics step, 1/60 s.
    static float FixedDeltaTime();
    // Frames begun since the world started; the first frame is 1.
    static std::int64_t FrameCount();
    static bool InFixedStep();
    // Frames a window steps per 1/60 s of real time: 1, or 2 and 4 to watch a replay fast. Only
    // play mode reads it; headless runs go as fast as they can anyway.
    static void SetPlaySpeed(int framesPerFrame);
    static int PlaySpeed();

    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxFixedStepsPerFrame = 8;
    // A long stall (a dragged window, a debugger) is not replayed as one huge frame.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

private:
    friend class World;
    static void Reset();
    static void BeginFrame(float unscaledDt);
    static void EnterFixedStep();
    static void LeaveFixedStep();
};

}  // namespace Platform
