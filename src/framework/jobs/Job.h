#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace Orlo::Core {

// Long-lived work on the main thread: a routine that the JobManager advances frame by frame,
// with pausing, killing (at once or after a delay) and child jobs that run, last added first,
// once the routine has finished. The completion callback runs once at the end, telling whether
// the job was killed.
//
//     auto job = Job::Create(Download());          // runs from the next frame on
//     job->AddOnJobComplete([](bool killed) { ... });
//     job->Kill(100.0f);                            // give up after 100 s
//
// The job checks its flags before every step of the routine: a paused job waits a frame at a
// time, a killed one never resumes its routine again. Whatever the routine waits for (seconds,
// a frame, a condition, a child routine) the job waits for too. An exception leaving the
// routine ends the job without its completion callback (the engine logs it).
class Job : public std::enable_shared_from_this<Job> {
public:
    using CompleteCallback = std::function<void(bool killed)>;

    // A job on the routine, started.
    static std::shared_ptr<Job> Create(Platform::Routine routine);
    // A job on the routine, started only when shouldStart is true.
    static std::shared_ptr<Job> Create(Platform::Routine routine, bool shouldStart);
    // A new job on the routine, not started, and a routine that starts it and ends when the
    // job has ended.
    static Platform::Routine CreateAsRoutine(Platform::Routine routine);

    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    void Start();
    // A routine that, when first resumed, starts the job and then waits until it has ended.
    Platform::Routine StartAsRoutine();

    std::shared_ptr<Job> CreateAndAddChildJob(Platform::Routine routine);
    void AddChildJob(std::shared_ptr<Job> job);
    // Takes every occurrence of the job off the child stack, keeping the others in order.
    void RemoveChildJob(const std::shared_ptr<Job>& job);

    void Pause() { flags_->paused = true; }
    void UnPause() { flags_->paused = false; }
    // Ends the job at its next step, reporting killed.
    void Kill();
    // The same after delayInSeconds of real time (truncated to whole milliseconds), from a
    // timer thread; the job notices at its next step.
    void Kill(float delayInSeconds);

    bool IsRunning() const { return flags_->running; }
    bool IsPaused() const { return flags_->paused; }
    bool IsKilled() const { return flags_->killed; }
    // Whether the job's hosting has ended: completed, or stopped without completion (an
    // exception, KillAllJobs, its host gone). False before it was started.
    bool HasEnded() const;

    // OnJobComplete add / remove; the id names the subscription.
    int AddOnJobComplete(CompleteCallback callback);
    void RemoveOnJobComplete(int id);

    std::size_t ChildCount() const { return _ChildJobStack ? _ChildJobStack->size() : 0; }

    // "[Job: IsRunning=True, IsPaused=False]"
    std::string ToString() const;

private:
    explicit Job(Platform::Routine routine);

    static Platform::Routine Work(std::shared_ptr<Job> self);
    static Platform::Routine WaitForEnd(std::shared_ptr<Job> self);
    // Resumes the routine up to its next wait; false once it has finished.
    bool StepRoutine();
    void LaunchWork();
    void Complete();

    // The flags live apart from the job, so a delayed kill's timer thread never holds (and never
    // ends the life of) the job itself. The main thread reads them without the lock.
    struct Flags {
        std::mutex lock;  // the job's own lock
        std::atomic<bool> running{false};
        std::atomic<bool> paused{false};
        std::atomic<bool> killed{false};  // IsKilled
    };

    Platform::Routine _Routine;
    std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
    bool workStarted_ = false;
    bool completed_ = false;
    Platform::RoutineHandle workHandle_;
    Platform::Ref<Platform::Component> host_;
    std::unique_ptr<std::vector<std::shared_ptr<Job>>> _ChildJobStack;  // top = back
    std::vector<std::pair<int, CompleteCallback>> onJobComplete_;
    int nextSubscription_ = 1;
};

}  // namespace Orlo::Core
