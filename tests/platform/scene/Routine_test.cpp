/*
 * Tests coroutine routines started on a component and resumed by World::Step. The first step of a
 * routine runs inside StartRoutine, and later ones run when its wait is over, so counts here are
 * usually one for the start plus one for each frame stepped. The small routines below write to
 * logs, counters or frame stamps, and FrameToken shows whether their frames are released when they
 * finish, throw, are stopped, or lose their owner or world. Time is driven by fixed steps of
 * kFrame, which lets waits be checked to the exact frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneTestUtil.h"
#include "platform/scene/Time.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// Counts live coroutine frames through a local whose destructor runs when the frame goes.
int liveFrames = 0;
// The count rises when a body first reaches its token, not when the coroutine is created. Copying
// is deleted so that each increment has exactly one matching decrement. The counter is shared by
// the tests, so a frame left alive by one would upset the numbers of the next.
struct FrameToken {
    FrameToken() { ++liveFrames; }
    ~FrameToken() { --liveFrames; }
    FrameToken(const FrameToken&) = delete;
    FrameToken& operator=(const FrameToken&) = delete;
};

// The log is held by reference in the coroutine frame, so it must still exist whenever the routine
// resumes.
Routine Steps(std::vector<std::string>& log, float seconds) {
    FrameToken token;
    log.push_back("begin");
    co_await WaitForSeconds{seconds};
    log.push_back("waited");
    co_await NextFrame{};
    log.push_back("next");
}

Routine Child(std::vector<std::string>& log, int frames) {
    FrameToken token;
    log.push_back("child begin");
    // With zero frames the loop is skipped and the routine finishes without suspending; otherwise
    // it ends in the step after its last wait.
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    FrameToken token;
    log.push_back("parent begin");
    co_await Child(log, 0);  // finishes in its first step: the parent goes straight on
    log.push_back("after instant child");
    co_await Child(log, 2);
    log.push_back("parent end");
}

Routine Failing() {
    FrameToken token;
    co_await NextFrame{};
    // Thrown after a wait, so the exception arises while the world is resuming routines and not
    // inside StartRoutine.
    throw std::runtime_error("routine broke");
}

Routine Catching(std::vector<std::string>& log) {
    try {
        // An exception leaving the awaited child is rethrown here, in the parent, where an
        // ordinary catch can take it. This routine has no token, so it does not show in
        // liveFrames.
        co_await Failing();
    } catch (const std::runtime_error& e) {
        log.push_back(std::string("caught ") + e.what());
    }
}

Routine Forever(int& ticks) {
    FrameToken token;
    for (;;) {
        // Counted before the wait, so the start itself gives 1 and n frames later the value is n +
        // 1.
        ++ticks;
        co_await NextFrame{};
    }
}

// Notes the frame of each step: a wait of `seconds`, then one end-of-frame wait.
Routine Stamped(std::vector<std::int64_t>& frames, float seconds) {
    co_await WaitForSeconds{seconds};
    frames.push_back(Time::FrameCount());
    // Asked for during the ordinary routine pass, this resumes at the end of the same frame, so
    // both stamps are equal.
    co_await EndOfFrame{};
    frames.push_back(Time::FrameCount());
}

}  // namespace

// Passes in which no routine can be ready are skipped; a routine started at any moment, with a
// wait shorter than every other, must still resume on its own frame.
TEST(Routine, ShortWaitsStartedBesideLongOnesResumeOnTime) {
    World world;
    auto* host = world.CreateNode("Host")->AddComponent<Host>();
    std::vector<std::int64_t> late;
    std::vector<std::int64_t> early;
    std::vector<std::int64_t> inner;
    host->StartRoutine(Stamped(late, 10.0f));
    StepFrames(world, 5);  // the passes now know of nothing before 10 s
    const std::int64_t start = Time::FrameCount();
    host->StartRoutine(Stamped(early, 0.5f));
    int ticks = 0;
    StepFrames(world, 2);
    host->StartRoutine(Forever(ticks));  // a wait checked every frame among timed ones
    StepFrames(world, 3);
    // One tick from the start and three from the frames stepped since.
    EXPECT_EQ(ticks, 4);
    // Drops the first long and short waits before either is due, so the vectors hold stamps from
    // the restarted routines only.
    host->StopAllRoutines();
    // The vector is passed as a parameter, not captured: the closure is a temporary that dies with
    // this statement, while parameters live in the coroutine frame.
    host->StartRoutine([](std::vector<std::int64_t>& out) -> Routine {
        co_await WaitForSeconds{0.25f};
        out.push_back(Time::FrameCount());
        co_await Stamped(out, 0.1f);  // a child's wait counts as its parent's
    }(inner));
    host->StartRoutine(Stamped(early, 0.5f));
    host->StartRoutine(Stamped(late, 10.0f));
    const std::int64_t restart = Time::FrameCount();
    // 660 frames, enough to pass the longest wait, which is due at 600.
    StepFrames(world, 60 * 11);
    EXPECT_EQ(early, (std::vector<std::int64_t>{restart + 30, restart + 30}));
    // 0.25 s is 15 frames and the child's 0.1 s another 6, giving 21; the third stamp is the end
    // of that same frame.
    EXPECT_EQ(inner, (std::vector<std::int64_t>{restart + 15, restart + 21, restart + 21}));
    EXPECT_EQ(late, (std::vector<std::int64_t>{restart + 600, restart + 600}));
    EXPECT_GT(restart, start);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST(Routine, WaitsInGameTimeAndFreezesAtTimeScaleZero) {
    std::vector<std::string> log;
    World world;
    auto* host = world.CreateNode("Host")->AddComponent<Host>();
    host->StartRoutine(Steps(log, 1.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));  // first step at once

    StepFrames(world, 30);
    Time::SetTimeScale(0.0f);
    StepFrames(world, 600);  // paused: no game time passes
    EXPECT_EQ(log.size(), 1u);
    Time::SetTimeScale(1.0f);
    // 30 + 29 makes 59 frames of game time, one short of the full second; the 600 paused frames
    // add nothing.
    StepFrames(world, 29);
    EXPECT_EQ(log.size(), 1u);
    StepFrames(world, 1);  // 60 frames of game time
    EXPECT_EQ(log.back(), "waited");
    StepFrames(world, 1);
    EXPECT_EQ(log.back(), "next");
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_EQ(liveFrames, 0);
}

TEST(Routine, ZeroWaitStillResumesNextFrame) {
    std::vector<std::string> log;
    World world;
    auto* host = world.CreateNode("Host")->AddComponent<Host>();
    host->StartRoutine(Steps(log, 0.0f));
    // A wait of zero still suspends, so StartRoutine returns with only "begin" logged.
    EXPECT_EQ(log.size(), 1u);
    StepFrames(world, 1);
    EXPECT_EQ(log.back(), "waited");
    StepFrames(world, 1);
    EXPECT_EQ(log.back(), "next");
}

TEST(Routine, ChildRoutinesRunInsideTheirParent) {
    std::vector<std::string> log;
    World world;
    auto* host = world.CreateNode("Host")->AddComponent<Host>();
    auto handle = host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begin", "child begin", "child end",
                                             "after instant child", "child begin"}));
    EXPECT_TRUE(host->IsRoutineRunning(handle));
    StepFrames(world, 1);
    // The second child has used one of its two waits, so nothing new is logged yet.
    EXPECT_EQ(log.back(), "child begin");
    StepFrames(world, 1);
    // The child ends and the parent resumes in the same pass.
    EXPECT_EQ(log[log.size() - 2], "child end");
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    EXPECT_EQ(liveFrames, 0);
}

TEST(Routine, ExceptionsEndOnlyTheirRoutine) {
    Log::StartCapture();
    std::vector<std::string> log;
    int ticks = 0;
    World world;
    auto* host = world.CreateNode("Host")->AddComponent<Host>();
    host->StartRoutine(Failing());
    host->StartRoutine(Catching(log));
    host->StartRoutine(Forever(ticks));
    StepFrames(world, 3);
    EXPECT_TRUE(Log::CapturedContains("Routine of 'Host' ended by an exception: routine broke"));
    EXPECT_EQ(log, (std::vector<std::string>{"caught routine broke"}));
    // 1 at the start plus 3 frames: the failures beside it cost this routine no step.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(world.Routines().Count(), 1u);
    EXPECT_EQ(liveFrames, 1);
}

TEST(Routine, StopByHandleAllAndWithOwner) {
    int a = 0, b = 0, c = 0;
    World world;
    Node* node = world.CreateNode("Host");
    auto* host = node->AddComponent<Host>();
    auto* other = world.CreateNode("Other")->AddComponent<Host>();
    auto ha = host->StartRoutine(Forever(a));
    host->StartRoutine(Forever(b));
    other->StartRoutine(Forever(c));
    EXPECT_EQ(liveFrames, 3);
    StepFrames(world, 2);
    host->StopRoutine(ha);
    EXPECT_FALSE(host->IsRoutineRunning(ha));
    host->StopRoutine(ha);  // harmless twice
    StepFrames(world, 2);
    // a is 1 + 2 and then stopped, while b goes on to 1 + 2 + 2 = 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllRoutines();
    StepFrames(world, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(liveFrames, 1);

    // Deactivating the owner's node ends its routines; starting on an inactive node is refused.
    other->GetNode()->SetActive(false);
    EXPECT_EQ(liveFrames, 0);
    // The returned handle tests false, and the body never began, so c is untouched and no token
    // was made.
    EXPECT_FALSE(other->StartRoutine(Forever(c)));
    EXPECT_EQ(liveFrames, 0);

    // Destroying the owner ends them too.
    host->StartRoutine(Forever(a));
    node->Destroy();
    // Destroy only marks the node; its routine keeps its frame until the next step has flushed the
    // node.
    EXPECT_EQ(liveFrames, 1);
    StepFrames(world, 1);
    EXPECT_EQ(liveFrames, 0);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST(Routine, StoppingItselfAndStartingOthersFromInside) {
    World world;
    auto* host = world.CreateNode("Host")->AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle self;
    // The captures live in this closure, not in the coroutine frame, so it is a named local that
    // outlasts the routine.
    auto selfStopper = [&]() -> Routine {
        FrameToken token;
        // The first step runs inside StartRoutine, before its result has been assigned to self.
        // Waiting a frame makes the handle valid when it is used below.
        co_await NextFrame{};
        // Stopping the running routine does not cut it off here: it continues to its next co_await
        // and is never resumed after that.
        host->StopRoutine(self);
        log.push_back("stopped myself");
        co_await NextFrame{};
        log.push_back("never");
    };
    self = host->StartRoutine(selfStopper());
    StepFrames(world, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"stopped myself"}));
    EXPECT_EQ(liveFrames, 0);
}

TEST(Routine, EndOfFrameRunsAfterTweensOfTheSameFrame) {
    std::vector<std::string> log;
    World world;
    Node* node = world.CreateNode("Host");
    auto* host = node->AddComponent<Host>();
    auto* starter = node->AddComponent<Journal>(log);
    // Fades from 1 to 0 over two frames, so the opacity is 0.5 after the first tween pass and 0
    // after the second.
    TweenAlpha::Begin(*node, 2 * kFrame, 0.0f);
    std::vector<float> seen;
    auto watch = [&]() -> Routine {
        seen.push_back(node->Opacity());
        co_await EndOfFrame{};
        seen.push_back(node->Opacity());
        co_await EndOfFrame{};  // from the end-of-frame pass: the next frame's end
        seen.push_back(node->Opacity());
    };
    starter->onUpdate = [&] {
        // The routine fills seen during StartRoutine itself, so this check starts it only once.
        if (seen.empty()) {
            host->StartRoutine(watch());
        }
    };
    world.Step(kFrame);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 1.0f);  // in Update, before the tween pass
    EXPECT_FLOAT_EQ(seen[1], 0.5f);  // after this frame's tweens
    world.Step(kFrame);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[2], 0.0f);
}

TEST(Routine, UnstartedRoutineFreesItsFrame) {
    std::vector<std::string> log;
    {
        // Calling the coroutine only creates it. The body waits for StartRoutine, which is why the
        // log stays empty.
        Routine r = Steps(log, 1.0f);
        EXPECT_TRUE(r.Valid());
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(liveFrames, 0);
    World world;
    int ticks = 0;
    world.CreateNode("Host")->AddComponent<Host>()->StartRoutine(Forever(ticks));
    EXPECT_EQ(liveFrames, 1);
}

TEST(Routine, WorldTeardownFreesEveryFrame) {
    {
        World world;
        int ticks = 0;
        auto* host = world.CreateNode("Host")->AddComponent<Host>();
        std::vector<std::string> log;
        host->StartRoutine(Forever(ticks));
        host->StartRoutine(Parent(log));
        StepFrames(world, 1);
        EXPECT_EQ(liveFrames, 3);  // Forever, Parent and its running child
    }
    EXPECT_EQ(liveFrames, 0);
}

TEST(Routine, DestroyingItsOwnNodeEndsItAtTheFrameEnd) {
    World world;
    Node* node = world.CreateNode("Host");
    auto* host = node->AddComponent<Host>();
    std::vector<std::string> log;
    auto suicidal = [&]() -> Routine {
        FrameToken token;
        co_await NextFrame{};
        host->GetNode()->Destroy();
        log.push_back(host->Name() + " still here");  // the owner lives until the frame ends
        co_await NextFrame{};
        log.push_back("never");
    };
    // A Ref does not keep the node alive; it tests false once the node has been destroyed.
    Ref<Node> ref = node;
    host->StartRoutine(suicidal());
    StepFrames(world, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"Host still here"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(liveFrames, 0);
}

TEST(Routine, WaitUntilAndRealtimeWaits) {
    World world;
    auto* host = world.CreateNode("Host")->AddComponent<Host>();
    bool open = false;
    std::vector<std::string> log;
    auto gate = [&]() -> Routine {
        co_await WaitUntil{[&] { return open; }};
        log.push_back("opened");
        // Real time here is the sum of unscaled step lengths, not the wall clock, so 0.5 s takes
        // exactly 30 steps even with the time scale at zero.
        co_await WaitForSecondsRealtime{0.5f};
        log.push_back("real time passed");
    };
    host->StartRoutine(gate());
    StepFrames(world, 10);
    EXPECT_TRUE(log.empty());
    open = true;
    Time::SetTimeScale(0.0f);  // neither wait cares about the time scale
    StepFrames(world, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"opened"}));
    StepFrames(world, 29);
    EXPECT_EQ(log.size(), 1u);
    StepFrames(world, 1);
    EXPECT_EQ(log.back(), "real time passed");
}
