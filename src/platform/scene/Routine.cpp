/*
 * Connects coroutines to the scheduler through their promises. Each timed or conditional awaiter
 * records its wait in the promise of the suspending routine, where RoutineScheduler reads it
 * later. Awaiting a Routine instead links parent and child and runs the child's first step at
 * once.
 */
#include "platform/scene/Routine.h"

#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Time.h"

namespace Platform {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

bool Routine::await_suspend(Handle parent) {
    auto& parentPromise = parent.promise();
    parentPromise.wait = Wait::Child;
    parentPromise.child = handle_;
    handle_.promise().parent = parent;
    handle_.resume();
    if (handle_.done()) {
        // Finished in its first step: the parent goes straight on.
        parentPromise.wait = Wait::None;
        // Left set, this link would lead the scheduler's walk to the innermost child into a
        // finished frame.
        parentPromise.child = {};
        return false;
    }
    return true;
}

void Routine::await_resume() {
    // An empty routine has no promise to read; awaiting one simply continues.
    if (handle_ && handle_.promise().error) {
        std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
    }
}

namespace {
void SetWait(Routine::Handle h, Routine::Wait wait) {
    auto& p = h.promise();
    p.wait = wait;
    p.earliestFrame = Time::FrameCount() + 1;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::Wait::Seconds);
    h.promise().resumeAt = Time::TimeSinceStart() + static_cast<double>(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::Wait::RealSeconds);
    h.promise().resumeAt = Time::UnscaledTimeSinceStart() + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::Wait::Frames);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::Wait::EndOfFrame);
    // Replaces the next-frame limit from SetWait: awaited in frame 10's update, this resumes in
    // frame 10, but from within its end-of-frame pass, in frame 11.
    h.promise().earliestFrame = Time::FrameCount() + (RoutineScheduler::InEndOfFramePass() ? 1 : 0);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    SetWait(h, Routine::Wait::Until);
    h.promise().condition = std::move(condition);
}

}  // namespace Platform
