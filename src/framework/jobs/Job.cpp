/*
 * Drives a wrapped routine by hand inside a second routine, Work, which the JobManager hosts. On
 * each turn Work reads the flags, lets StepRoutine resume the innermost awaited routine, and
 * copies that routine's wait onto itself so that the engine wakes it at the right moment. Once the
 * wrapped routine is done, child jobs run and Complete calls the callbacks. The timer of a delayed
 * kill touches only the shared flags, not the job.
 */
#include "framework/jobs/Job.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "framework/jobs/JobManager.h"
#include "framework/jobs/TimerQueue.h"
#include "platform/scene/Time.h"

namespace Orlo::Core {

namespace {

using Handle = Platform::Routine::Handle;
using Wait = Platform::Routine::Wait;

// Follows the child links to the routine that is suspended on the actual wait: with A awaiting B
// awaiting C, this is C.
Handle Leaf(Handle root) {
    while (root.promise().child) {
        root = root.promise().child;
    }
    return root;
}

// Makes the awaiting routine wait for exactly what the job's routine waits for: the engine
// resumes it under the same rule (seconds, real seconds, a frame, end of frame, a condition).
struct SameWaitAs {
    Handle leaf;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) const {
        auto& from = leaf.promise();
        auto& to = h.promise();
        to.wait = from.wait;
        to.resumeAt = from.resumeAt;
        to.earliestFrame = from.earliestFrame;
        // Moved, not copied: the condition now belongs to the waiting routine, and StepRoutine
        // clears the leaf's own before resuming it.
        to.condition = std::move(from.condition);
        if (to.wait == Wait::None || to.wait == Wait::Child) {
            to.wait = Wait::Frames;  // a suspension without a wait: the next frame
            to.earliestFrame = Platform::Time::FrameCount() + 1;
        }
    }
    void await_resume() const noexcept {}
};

}  // namespace

Job::Job(Platform::Routine routine) : _Routine(std::move(routine)) {}

Job::~Job() = default;

std::shared_ptr<Job> Job::Create(Platform::Routine routine) {
    return Create(std::move(routine), true);
}

std::shared_ptr<Job> Job::Create(Platform::Routine routine, bool shouldStart) {
    std::shared_ptr<Job> job(new Job(std::move(routine)));
    if (shouldStart) {
        job->Start();
    }
    return job;
}

Platform::Routine Job::CreateAsRoutine(Platform::Routine routine) {
    // The temporary pointer dies here; the job lives on in the coroutine frame of WaitForEnd,
    // which takes it by value.
    return Create(std::move(routine), false)->StartAsRoutine();
}

void Job::Start() {
    flags_->running = true;
    LaunchWork();
}

Platform::Routine Job::StartAsRoutine() {
    return WaitForEnd(shared_from_this());
}

Platform::Routine Job::WaitForEnd(std::shared_ptr<Job> self) {
    self->Start();
    // Polls HasEnded and not the running flag, because an exception or KillAllJobs ends the work
    // with that flag still true.
    while (!self->HasEnded()) {
        co_await Platform::NextFrame{};
    }
}

void Job::LaunchWork() {
    // One work routine per job: a second Start of a running job changes nothing.
    if (workStarted_) {
        return;
    }
    workStarted_ = true;
    JobManager& manager = JobManager::Instance();
    host_ = &manager;
    workHandle_ = manager.StartRoutine(Work(shared_from_this()));
}

bool Job::HasEnded() const {
    if (completed_) {
        return true;
    }
    if (!workStarted_) {
        return false;
    }
    Platform::Component* host = host_.Get();
    return host == nullptr || !host->IsRoutineRunning(workHandle_);
}

Platform::Routine Job::Work(std::shared_ptr<Job> self) {
    // This wait gives the caller of Create time to add completion callbacks and child jobs before
    // the first step.
    co_await Platform::NextFrame{};
    while (self->flags_->running) {
        if (self->flags_->paused) {
            co_await Platform::NextFrame{};
            continue;
        }
        if (self->StepRoutine()) {
            co_await SameWaitAs{Leaf(self->_Routine.GetHandle())};
            continue;
        }
        // The routine has finished: the children run one after another, last added first.
        if (self->_ChildJobStack) {
            while (!self->_ChildJobStack->empty()) {
                // Taken off the stack before it runs, so a job added meanwhile comes next. Added
                // as A, B, C, they run C, B, A.
                std::shared_ptr<Job> child = std::move(self->_ChildJobStack->back());
                self->_ChildJobStack->pop_back();
                co_await child->StartAsRoutine();
            }
        }
        self->flags_->running = false;
    }
    self->Complete();
}

bool Job::StepRoutine() {
    const Handle root = _Routine.GetHandle();
    // An empty routine counts as finished, so such a job goes straight on to its children.
    if (!root || root.done()) {
        return false;
    }
    // The same resumption the engine gives a routine: the innermost awaited routine goes on,
    // and a finished child hands control back to its parent at once.
    Handle leaf = Leaf(root);
    leaf.promise().wait = Wait::None;
    leaf.promise().condition = nullptr;
    leaf.resume();
    // Climbs until a routine suspends again. If C ends, B resumes in the same call, and if B ends
    // as well, so does A; no frame is lost between them. The child link is cut before the parent
    // resumes, since the parent may await a new child at once.
    while (leaf.done() && leaf != root) {
        Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        parent.promise().wait = Wait::None;
        leaf = parent;
        parent.resume();
    }
    if (root.done()) {
        // Rethrown into Work, where it skips both the children and Complete.
        if (auto error = std::exchange(root.promise().error, nullptr)) {
            std::rethrow_exception(error);
        }
        return false;
    }
    return true;
}

void Job::Complete() {
    completed_ = true;
    const bool killed = flags_->killed;
    // The copy lets a callback add or remove subscriptions without upsetting the loop; such
    // changes don't affect this round.
    const auto callbacks = onJobComplete_;
    for (const auto& [id, callback] : callbacks) {
        if (callback) {
            callback(killed);
        }
    }
}

std::shared_ptr<Job> Job::CreateAndAddChildJob(Platform::Routine routine) {
    auto child = Create(std::move(routine), false);
    AddChildJob(child);
    return child;
}

void Job::AddChildJob(std::shared_ptr<Job> job) {
    if (!_ChildJobStack) {
        _ChildJobStack = std::make_unique<std::vector<std::shared_ptr<Job>>>();
    }
    _ChildJobStack->push_back(std::move(job));
}

void Job::RemoveChildJob(const std::shared_ptr<Job>& job) {
    if (_ChildJobStack) {
        std::erase(*_ChildJobStack, job);
    }
}

void Job::Kill() {
    std::lock_guard lock(flags_->lock);
    flags_->killed = true;
    flags_->running = false;
    flags_->paused = false;
}

void Job::Kill(float delayInSeconds) {
    // 2.5 becomes 2500 ms, 0.0015 becomes 1 ms. The timer isn't withdrawn here when the job ends
    // earlier; the lambda's share in the flags keeps them valid until it fires.
    const auto delay = std::chrono::milliseconds(static_cast<std::int64_t>(delayInSeconds * 1000.0f));
    TimerQueue::Shared().Schedule(delay, [flags = flags_] {
        std::lock_guard lock(flags->lock);
        flags->running = false;
        flags->paused = false;
        flags->killed = true;
    });
}

int Job::AddOnJobComplete(CompleteCallback callback) {
    const int id = nextSubscription_++;
    onJobComplete_.emplace_back(id, std::move(callback));
    return id;
}

void Job::RemoveOnJobComplete(int id) {
    std::erase_if(onJobComplete_, [id](const auto& entry) { return entry.first == id; });
}

std::string Job::ToString() const {
    auto flag = [](bool b) { return b ? "True" : "False"; };
    return std::string("[Job: IsRunning=") + flag(IsRunning()) + ", IsPaused=" + flag(IsPaused()) + "]";
}

}  // namespace Orlo::Core
