#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/scene/Coroutines.h"

namespace Platform {

// A routine is a C++20 coroutine that the engine resumes frame by frame: a component member
// returns Routine and is started with StartRoutine on its owner, e.g.
//
//     Platform::Routine HR_Countdown::Run() {
//         for (int i = 3; i > 0; --i) {
//             lbl_Count->SetText(std::to_string(i));
//             co_await Platform::WaitForSeconds{1.0f};
//         }
//         co_await ShowGo();  // a child routine: runs at once, the parent goes on when it ends
//     }
//     ...
//     StartRoutine(Run());
//
// Its first step runs inside StartRoutine. Waiting in game time freezes at time scale 0. A routine
// ends when it returns, when stopped by handle, when its owner is destroyed or deactivated, or when
// an exception leaves it (logged at error level; an exception in a child is rethrown in the parent at
// its co_await, so the parent may catch it).
//
// A Routine that is never started (or awaited) simply frees its frame when it goes out of scope.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait : std::uint8_t { None, Seconds, RealSeconds, Frames, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0.0;            // Seconds / RealSeconds: clock reading to reach
        std::int64_t earliestFrame = 0;   // never resumed before this frame
        std::function<bool()> condition;  // Until
        Handle child;                     // the routine this one awaits
        Handle parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle GetHandle() const { return handle_; }

    // Awaiting a routine runs it as a child: its first step at once, the awaiting routine resumes
    // (in the same pass) when the child has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent);
    void await_resume();

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// co_await WaitForSeconds{s}: resume once s seconds of game time have passed (never in the same
// frame). Frozen while the time scale is 0.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// As WaitForSeconds, in unscaled time (menus that must move while the game is paused).
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resume in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await EndOfFrame{}: resume at the end of this frame, after tweens and before destroys and
// scene loads (from inside the end-of-frame pass: at the end of the next frame).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitUntil{pred}: checked once per frame in the routine pass, from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Names a started routine for StopRoutine; stays harmless after the routine has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Platform
