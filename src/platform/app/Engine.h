#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/app/DebugOverlay.h"
#include "platform/app/FrameWorkLog.h"
#include "platform/app/Presenter.h"

namespace Platform {

class World;

// Runs a World in one of the three modes:
//   play       real time cut into frames of exactly 1/60 s (an accumulator), so a window at any
//              refresh rate steps the very frames a headless run steps; a Presenter draws the
//              latest frame and feeds the events;
//   headless   frames of exactly 1/60 s as fast as the machine goes, nothing drawn;
//   screenshot headless for a given game time, then one picture through a writer.
// Every mode ends by telling the components the application quits. In every mode a frame the
// world's FrameGate holds is not stepped until the gate opens (headless runs wait for it); a held
// frame still answers the player (World::HoldFrame).
class Engine {
public:
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    explicit Engine(World& world);

    World& GetWorld() const { return world_; }

    // A reproducible run: the process-wide random generator takes the seed, and the engine's clock
    // becomes a virtual one that starts at a time derived from the seed and moves with the frames.
    void UseSeed(std::uint64_t seed, bool virtualClock = true);
    // The virtual clock's start for a seed (whole milliseconds since 1970, UTC).
    static std::int64_t VirtualStartFor(std::uint64_t seed);

    // One frame of dt seconds; a virtual clock moves with it. While the debug overlay shows, the
    // frame is recorded at the real time it took (a headless frame is as long as its work).
    void StepFrame(float dt = kHeadlessFrame);
    std::int64_t Frames() const { return frames_; }
    // One headless frame as the run loops take it: stepped when the world's frame gate lets it
    // (true), else a held frame (false).
    bool StepOrHold();

    // Headless frames until the world asks to quit, `done` returns true (checked after each frame),
    // or maxFrames (0 = no limit) have run. Returns the number of frames run.
    std::int64_t RunHeadless(const std::function<bool()>& done = {}, std::int64_t maxFrames = 0);

    // Headless frames covering `seconds` (at 1/60 s each), then `writer` once. Returns the writer's
    // answer (false when the world quit first).
    using ScreenshotWriter = std::function<bool(World&, const std::filesystem::path&)>;
    bool RunScreenshot(double seconds, const std::filesystem::path& file, const ScreenshotWriter& writer);

    // Real time that passed (seconds): steps as many whole 1/60 s frames as it adds up to, times
    // Time::PlaySpeed(), and keeps the rest for the next call. A long stall (a dragged window, a
    // debugger) drops what is more than kMaxFramesPerAdvance frames behind instead of racing to
    // catch up. Returns the frames stepped (often 0 or 2 at refresh rates other than 60 Hz).
    int AdvanceRealTime(double seconds);
    static constexpr int kMaxFramesPerAdvance = 8;

    // Real-time frames until the presenter is closed or the world asks to quit. Without vsync the
    // loop sleeps to at most maxFps frames a second. While the presenter is suspended no frame runs
    // and the time away is not counted in the next frame's delta, unless the world runs while away
    // (World::RunsWhileAway): then its frames step on undrawn at the real pace, the loop sleeping
    // to the next one. In a web page the browser runs the frames instead: this returns at once, and
    // engine and presenter must outlive the page's loop.
    std::int64_t RunPlay(Presenter& presenter, int maxFps = 60);
    // One real-time frame: events, a step of the time since the last one, drawing (neither while
    // the presenter is suspended, but for the steps of a world that runs while away). False (and
    // nothing stepped) once the presenter is closed or the world asks to quit.
    bool PlayFrame(Presenter& presenter);

    // Runs `work` once, right after the first real-time frame is presented: start-up work the first
    // picture need not wait for (opening the sound device) goes here.
    void AfterFirstFrame(std::function<void()> work) { afterFirstFrame_ = std::move(work); }

    // Sends OnApplicationQuit once (each Run does it at its end).
    void Quit();

    // F3's overlay over every mode that draws; hidden until shown.
    DebugOverlay& Overlay() { return overlay_; }

private:
    // A frame without recording it (play mode records the drawn frame, not the steps inside it).
    void Step(float dt);
    // Real time until the next whole frame is owed, for a loop that sleeps between undrawn frames.
    std::chrono::duration<double> UntilNextFrame() const;

    World& world_;
    std::int64_t frames_ = 0;
    bool virtualClock_ = false;
    double clockRemainderMs_ = 0.0;
    double realTimeOwed_ = 0.0;  // real seconds not yet stepped as a whole frame
    bool quitSent_ = false;
    std::int64_t playFrames_ = 0;
    std::chrono::steady_clock::time_point lastPlayFrame_;
    DebugOverlay overlay_;
    int ticks_ = 0;  // fixed steps since the overlay last recorded a frame
    std::function<void()> afterFirstFrame_;
    FrameWorkLog workLog_;
};

}  // namespace Platform
