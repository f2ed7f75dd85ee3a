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
    static float DeltaTime() { return clock_.inFixedStep ? kFixedStep : clock_.deltaTime; }
    static float UnscaledDeltaTime() { return clock_.unscaledDeltaTime; }
    static float TimeScale() { return clock_.timeScale; }
    // Negative values are treated as 0.
    static void SetTimeScale(float scale);
    // Seconds since the world started, in game time and in unscaled time.
    static double TimeSinceStart() { return clock_.time; }
    static double UnscaledTimeSinceStart() { return clock_.unscaledTime; }
    // The fixed physics step, 1/60 s.
    static float FixedDeltaTime() { return kFixedStep; }
    // Frames begun since the world started; the first frame is 1.
    static std::int64_t FrameCount() { return clock_.frameCount; }
    static bool InFixedStep() { return clock_.inFixedStep; }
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
    struct ClockState {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    // Read by components, timers, routines and tweens many times a frame: the readers are inline.
    static ClockState clock_;

    static void Reset();
    static void BeginFrame(float unscaledDt);
    static void EnterFixedStep();
    static void LeaveFixedStep();
};

inline Time::ClockState Time::clock_{};

}  // namespace Platform
