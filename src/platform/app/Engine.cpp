#include "platform/app/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/clock/Clock.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {

// How long a headless run sleeps while its frame gate is shut.
constexpr std::chrono::milliseconds kGateWait(1);

}  // namespace

Engine::Engine(World& world) : world_(world), overlay_(world) {}

std::int64_t Engine::VirtualStartFor(std::uint64_t seed) {
    // A fixed day in 2024 plus up to about 31 years of whole seconds picked by the seed: every seed its
    // own plausible date, always the same for the same seed.
    constexpr std::int64_t kBase = 1704067200000;  // 2024-01-01 00:00:00 UTC
    constexpr std::uint64_t kSpanSeconds = 1000000000;
    return kBase + static_cast<std::int64_t>(seed % kSpanSeconds) * 1000;
}

void Engine::UseSeed(std::uint64_t seed, bool virtualClock) {
    Random::SeedGlobal(seed);
    virtualClock_ = virtualClock;
    if (virtualClock) {
        Clock::SetVirtual(VirtualStartFor(seed), 0);
        clockRemainderMs_ = 0.0;
    }
}

void Engine::StepFrame(float dt) {
    if (!overlay_.Visible()) {
        Step(dt);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    Step(dt);
    overlay_.Stats().RecordFrame(
        std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count(), ticks_);
    ticks_ = 0;
}

void Engine::Step(float dt) {
    world_.Step(dt);
    ++frames_;
    if (overlay_.Visible()) {
        ticks_ += world_.LastFixedSteps();
    }
    if (virtualClock_) {
        // Keep the fraction: 1/60 s is not a whole number of milliseconds.
        clockRemainderMs_ += static_cast<double>(Time::UnscaledDeltaTime()) * 1000.0;
        const double whole = std::floor(clockRemainderMs_);
        clockRemainderMs_ -= whole;
        if (whole > 0.0) {
            Clock::AdvanceVirtual(static_cast<std::int64_t>(whole));
        }
    }
}

bool Engine::StepOrHold() {
    if (!world_.MayStep()) {
        world_.HoldFrame();
        return false;
    }
    StepFrame(kHeadlessFrame);
    return true;
}

std::int64_t Engine::RunHeadless(const std::function<bool()>& done, std::int64_t maxFrames) {
    std::int64_t run = 0;
    while (!world_.QuitRequested() && (maxFrames <= 0 || run < maxFrames)) {
        if (!StepOrHold()) {
            std::this_thread::sleep_for(kGateWait);
            continue;
        }
        ++run;
        if (done && done()) {
            break;
        }
    }
    Quit();
    return run;
}

bool Engine::RunScreenshot(double seconds, const std::filesystem::path& file,
                           const ScreenshotWriter& writer) {
    // Whole frames; the small slack keeps 2.0 s at 120 frames despite rounding.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds * 60.0 - 1e-6));
    for (std::int64_t i = 0; i < frames && !world_.QuitRequested(); ++i) {
        while (!StepOrHold() && !world_.QuitRequested()) {
            std::this_thread::sleep_for(kGateWait);
        }
    }
    bool written = false;
    if (world_.QuitRequested()) {
        Log::Error("The game quit after {:.2f} s, before the screenshot at {:.2f} s",
                   Time::UnscaledTimeSinceStart(), seconds);
    } else if (writer) {
        written = writer(world_, file);
    }
    Quit();
    return written;
}

int Engine::AdvanceRealTime(double seconds) {
    constexpr double kFrame = 1.0 / 60.0;
    const int speed = Time::PlaySpeed();
    realTimeOwed_ += std::max(seconds, 0.0) * speed;
    const int most = kMaxFramesPerAdvance * speed;
    int stepped = 0;
    // The slack keeps a 60 Hz display at one frame per call despite rounding in the timer.
    while (realTimeOwed_ + 1e-6 >= kFrame && stepped < most && !world_.QuitRequested()) {
        if (!world_.MayStep()) {
            // Held: the waiting is not owed to the game as frames to race through later.
            realTimeOwed_ = 0.0;
            world_.HoldFrame();
            break;
        }
        realTimeOwed_ -= kFrame;
        Step(kHeadlessFrame);
        ++stepped;
    }
    if (realTimeOwed_ >= kFrame) {
        realTimeOwed_ = std::fmod(realTimeOwed_, kFrame);
    }
    realTimeOwed_ = std::max(realTimeOwed_, 0.0);
    return stepped;
}

bool Engine::PlayFrame(Presenter& presenter) {
    using SteadyClock = std::chrono::steady_clock;
    const auto start = SteadyClock::now();
    presenter.PollEvents(world_);
    if (presenter.CloseRequested() || world_.QuitRequested()) {
        return false;
    }
    const auto now = SteadyClock::now();
    if (presenter.Suspended()) {
        if (world_.RunsWhileAway() && playFrames_ > 0) {
            // The other side's time goes on: step the frames it is owed, draw none.
            AdvanceRealTime(std::chrono::duration<double>(now - lastPlayFrame_).count());
        }
        // Otherwise the time away is not game time: the next frame counts from here.
        lastPlayFrame_ = now;
        return true;
    }
    // The very first frame has no predecessor; call it one nominal frame.
    const double dt =
        playFrames_ == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(now - lastPlayFrame_).count();
    lastPlayFrame_ = now;
    AdvanceRealTime(dt);
    if (overlay_.Visible()) {
        overlay_.Stats().RecordFrame(static_cast<float>(dt), ticks_);
    }
    ticks_ = 0;
    ++playFrames_;
    presenter.Present(world_);
    workLog_.Add(std::chrono::duration<double>(SteadyClock::now() - start).count(), frames_);
    if (afterFirstFrame_) {
        const auto work = std::move(afterFirstFrame_);
        afterFirstFrame_ = nullptr;
        work();
    }
    return true;
}

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserLoop {
    Engine* engine;
    Presenter* presenter;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (!loop->engine->PlayFrame(*loop->presenter)) {
        emscripten_cancel_main_loop();
        loop->engine->Quit();
        delete loop;
    }
}

}  // namespace

std::int64_t Engine::RunPlay(Presenter& presenter, int) {
    // The page must hand control back to the browser after every frame: the browser calls one
    // frame per display refresh from here on, and this returns at once. Engine and presenter
    // live on until the loop ends.
    presenter.AttachOverlay(overlay_);
    emscripten_set_main_loop_arg(&BrowserFrame, new BrowserLoop{this, &presenter}, 0, 0);
    return 0;
}

#else

std::int64_t Engine::RunPlay(Presenter& presenter, int maxFps) {
    using SteadyClock = std::chrono::steady_clock;
    // How often a hidden window looks for the events that bring it back.
    constexpr auto kSuspendedPoll = std::chrono::milliseconds(20);
    const auto minFrame =
        maxFps > 0 ? std::chrono::duration<double>(1.0 / maxFps) : std::chrono::duration<double>(0);
    const std::int64_t before = playFrames_;
    presenter.AttachOverlay(overlay_);
    for (;;) {
        const auto frameStart = SteadyClock::now();
        if (!PlayFrame(presenter)) {
            break;
        }
        if (presenter.Suspended()) {
            // Running on while away, the loop wakes for each frame, and for nothing in between.
            std::this_thread::sleep_for(
                world_.RunsWhileAway() ? UntilNextFrame() : std::chrono::duration<double>(kSuspendedPoll));
            continue;
        }
        if (!presenter.PacesFrames()) {
            const auto spent = SteadyClock::now() - frameStart;
            if (spent < minFrame) {
                std::this_thread::sleep_for(minFrame - spent);
            }
        }
    }
    Quit();
    return playFrames_ - before;
}

#endif

std::chrono::duration<double> Engine::UntilNextFrame() const {
    constexpr double kFrame = 1.0 / 60.0;
    const double left = (kFrame - realTimeOwed_) / std::max(Time::PlaySpeed(), 1);
    return std::chrono::duration<double>(std::clamp(left, 0.001, kFrame));
}

void Engine::Quit() {
    if (!quitSent_) {
        quitSent_ = true;
        world_.SendApplicationQuit();
    }
}

}  // namespace Platform
