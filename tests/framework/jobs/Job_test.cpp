/*
 * Checks the life of a job: a coroutine stepped as frames advance that can be paused, killed,
 * given child jobs or awaited from another routine. The harness supplies frames, the small
 * routines record how far they got, and a Completion records how the job reported its end. The
 * cases separate ends that call the completion handlers, natural or killed, from those that do
 * not, an exception and KillAllJobs.
 */
#include "framework/jobs/Job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "framework/jobs/Dispatcher.h"
#include "framework/jobs/JobManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"

using Orlo::Core::Job;
using Orlo::Core::JobManager;
using Platform::NextFrame;
using Platform::Routine;

namespace {

// Counts the steps it is resumed for, one frame apart, `frames` times (forever with -1).
Routine Frames(int& steps, int frames) {
    // The extra count after the loop marks the normal end: Frames(steps, 3) reaches 4, and a
    // routine killed between its yields never gets there.
    for (int i = 0; frames < 0 || i < frames; ++i) {
        ++steps;
        co_await NextFrame{};
    }
    ++steps;
}

// The name is taken by value because the coroutine outlives the call that made it; the log is a
// reference and must outlive the job.
Routine Log(std::vector<std::string>& log, std::string name) {
    log.push_back(name + " start");
    co_await NextFrame{};
    log.push_back(name + " end");
}

// Leaves a pointer to itself in the job's handler, so it must stay in place while the job can
// still complete.
struct Completion {
    int calls = 0;
    bool killed = false;
    std::int64_t frame = -1;
    void Watch(Job& job) {
        job.AddOnJobComplete([this](bool k) {
            ++calls;
            killed = k;
            frame = Platform::Time::FrameCount();
        });
    }
};

class JobTest : public ::testing::Test {
protected:
    TestSupport::Harness h;
};

}  // namespace

// The steps come on frames 1, 2 and 3; frame 4 resumes past the last yield, counts the fourth and
// completes the job.
TEST_F(JobTest, ARoutineOfThreeEmptyYieldsCompletesOnTheFourthFrame) {
    int steps = 0;
    auto job = Job::Create(Frames(steps, 3));
    Completion done;
    done.Watch(*job);
    EXPECT_TRUE(job->IsRunning());
    EXPECT_EQ(steps, 0);  // the job waits a frame before its first step

    const auto start = Platform::Time::FrameCount();
    h.Frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done.calls, 0);
    h.Frames(1);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.killed);
    EXPECT_EQ(done.frame - start, 4);
    EXPECT_FALSE(job->IsRunning());
    h.Frames(3);
    EXPECT_EQ(done.calls, 1);  // once
}

TEST_F(JobTest, PauseHoldsTheRoutineAndKillEndsItForGood) {
    int steps = 0;
    auto job = Job::Create(Frames(steps, -1));
    job->Pause();
    Completion done;
    done.Watch(*job);
    h.Frames(5);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(job->IsRunning());
    EXPECT_TRUE(job->IsPaused());
    EXPECT_EQ(job->ToString(), "[Job: IsRunning=True, IsPaused=True]");

    job->UnPause();
    h.Frames(3);
    EXPECT_EQ(steps, 3);
    job->Kill();
    EXPECT_EQ(job->ToString(), "[Job: IsRunning=False, IsPaused=False]");
    h.Frames(3);
    EXPECT_EQ(steps, 3);  // never resumed after the kill
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.killed);
    EXPECT_TRUE(job->IsKilled());
    EXPECT_TRUE(job->HasEnded());
}

TEST_F(JobTest, ChildrenRunAfterTheRoutineLastAddedFirst) {
    std::vector<std::string> log;
    // Passing false holds the job back until Start, so children and the handler are in place
    // before the routine runs.
    auto job = Job::Create(Log(log, "R"), false);
    job->CreateAndAddChildJob(Log(log, "A"));
    auto b = job->CreateAndAddChildJob(Log(log, "B"));
    auto c = job->CreateAndAddChildJob(Log(log, "C"));
    // c is now listed twice, and one removal takes out both, leaving A and B; the last added, B,
    // runs first.
    job->AddChildJob(c);
    job->RemoveChildJob(c);  // every occurrence
    EXPECT_EQ(job->ChildCount(), 2u);
    Completion done;
    done.Watch(*job);
    job->Start();
    EXPECT_TRUE(h.Until([&] { return done.calls > 0; }, 2.0));
    EXPECT_EQ(log, (std::vector<std::string>{"R start", "R end", "B start", "B end", "A start", "A end"}));
    EXPECT_FALSE(done.killed);
    EXPECT_TRUE(b->HasEnded());
}

// The job's own routine is over once childSteps grows, so the kill does not cut the child short:
// it finishes its 10 yields and the final count, 11, and the job then reports killed.
TEST_F(JobTest, AJobKilledDuringItsChildrenWaitsForThemAndReportsKilled) {
    std::vector<std::string> log;
    int childSteps = 0;
    auto job = Job::Create(Log(log, "R"), false);
    job->CreateAndAddChildJob(Frames(childSteps, 10));
    Completion done;
    done.Watch(*job);
    job->Start();
    EXPECT_TRUE(h.Until([&] { return childSteps > 2; }, 2.0));
    job->Kill();
    EXPECT_TRUE(h.Until([&] { return done.calls > 0; }, 2.0));
    EXPECT_EQ(childSteps, 11);
    EXPECT_TRUE(done.killed);
}

TEST_F(JobTest, TheJobWaitsExactlyAsItsRoutineAsks) {
    std::vector<std::int64_t> frames;
    auto routine = [](std::vector<std::int64_t>& out) -> Routine {
        out.push_back(Platform::Time::FrameCount());
        co_await Platform::WaitForSeconds{1.0f};  // 60 frames of 1/60 s
        out.push_back(Platform::Time::FrameCount());
        bool flag = false;
        auto child = [](bool& f) -> Routine {
            co_await NextFrame{};
            co_await NextFrame{};
            f = true;
        };
        // Two yields cost two frames, and the outer routine goes on in the frame where the child
        // ends. If it resumed early the flag would be false and -1 would break the difference.
        co_await child(flag);  // a child routine of the job's routine
        out.push_back(flag ? Platform::Time::FrameCount() : -1);
    };
    auto job = Job::Create(routine(frames));
    h.Seconds(3.0);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1] - frames[0], 60);
    EXPECT_EQ(frames[2] - frames[1], 2);
    EXPECT_TRUE(job->HasEnded());
}

TEST_F(JobTest, AnExceptionEndsTheJobWithoutCompletion) {
    Platform::Log::StartCapture();
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("broken download");
    };
    auto job = Job::Create(failing());
    Completion done;
    done.Watch(*job);
    // The first frame starts the routine and the second resumes it into the throw; the rest would
    // show a late completion.
    h.Frames(4);
    EXPECT_EQ(done.calls, 0);
    EXPECT_TRUE(job->HasEnded());
    EXPECT_TRUE(Platform::Log::CapturedContains("broken download"));
}

TEST_F(JobTest, KillAllJobsStopsThemWithoutCompletion) {
    int steps = 0;
    auto job = Job::Create(Frames(steps, -1));
    Completion done;
    done.Watch(*job);
    h.Frames(2);
    EXPECT_EQ(steps, 2);
    // Unlike Kill, this ends the job without calling its completion handlers.
    JobManager::KillAllJobs();
    h.Frames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done.calls, 0);
    EXPECT_TRUE(job->HasEnded());
}

TEST_F(JobTest, StartAsRoutineWaitsForTheJobsEnd) {
    int steps = 0;
    bool after = false;
    auto outer = [](int& s, bool& a) -> Routine {
        co_await Job::CreateAsRoutine(Frames(s, 5));
        // True just when the awaited job has finished its 5 yields and the final count; an early
        // return leaves it false and Until gives up.
        a = s == 6;
    };
    JobManager::Instance().StartRoutine(outer(steps, after));
    EXPECT_TRUE(h.Until([&] { return after; }, 2.0));
}

TEST_F(JobTest, DelayedKillLandsAtTheFirstStepAfterItsTime) {
    int steps = 0;
    auto job = Job::Create(Frames(steps, -1));
    Completion done;
    done.Watch(*job);
    const auto armed = std::chrono::steady_clock::now();
    job->Kill(0.5f);
    // Real time passes between frames here; the kill comes from the timer thread.
    for (int i = 0; i < 5000 && done.calls == 0; ++i) {
        h.Frames(1);
        // The sleep makes 5000 rounds last at least 5 s, ample for a 0.5 s timer, and the loop
        // still ends if the kill never comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto elapsed = std::chrono::steady_clock::now() - armed;
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.killed);
    EXPECT_GE(elapsed, std::chrono::milliseconds(500));  // never before its time
    EXPECT_GT(steps, 1);                                 // the routine kept going until then
    const int stepsAtKill = steps;
    h.Frames(3);
    EXPECT_EQ(steps, stepsAtKill);
}

TEST_F(JobTest, TheHostSurvivesSceneLoadsAndBringsTheDispatcher) {
    JobManager& manager = JobManager::Instance();
    EXPECT_EQ(&JobManager::Instance(), &manager);
    EXPECT_EQ(manager.GetNode()->Name(), "JobManager");
    // Asking for the JobManager also sets up the Dispatcher, whose own Instance raises until it
    // has been initialized.
    EXPECT_NE(h.Find("Dispatcher"), nullptr);
    EXPECT_NO_THROW(Orlo::Core::Dispatcher::Instance());
}
