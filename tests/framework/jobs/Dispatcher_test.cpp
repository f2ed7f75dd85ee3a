/*
 * Checks that actions handed to the dispatcher from several threads run later on the main thread,
 * and that callbacks tied to a component stop with it. Queued work moves when the harness advances
 * frames, one action per frame in queue order. Background actions go to a worker and need no
 * frames. The fixture brings up the JobManager first, which also provides the Dispatcher.
 */
#include "framework/jobs/Dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "framework/containers/FrameworkErrors.h"
#include "framework/jobs/JobManager.h"
#include "framework/jobs/SceneComponentExtensions.h"
#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"

using Orlo::Core::Dispatcher;

TEST(Dispatcher, InstanceBeforeInitializeIsAnError) {
    Platform::Log::StartCapture();
    const char* message = "You need to call Initialize on the Main thread before using the Dispatcher";
    try {
        Dispatcher::Instance();
        FAIL() << "no error";
    } catch (const Orlo::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), message);
    }
    EXPECT_TRUE(Platform::Log::CapturedContains(message));
}

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { Orlo::Core::JobManager::Instance(); }
    TestSupport::Harness h;
};

// Action i runs on frame start + 1 + i, so the tenth runs on frame start + 10; the two extra
// frames would show a repeated run.
TEST_F(DispatcherTest, TenActionsRunOnTheNextTenFramesInOrder) {
    std::vector<std::pair<int, std::int64_t>> ran;
    for (int i = 0; i < 10; ++i) {
        Dispatcher::Instance().ToMainThread([&ran, i] { ran.emplace_back(i, Platform::Time::FrameCount()); });
    }
    const auto start = Platform::Time::FrameCount();
    h.Frames(12);
    ASSERT_EQ(ran.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ran[static_cast<std::size_t>(i)].first, i);
        EXPECT_EQ(ran[static_cast<std::size_t>(i)].second, start + 1 + i);
    }
}

TEST_F(DispatcherTest, ActionsFromManyThreadsAllArriveInTheirThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> offMain{false};
    {
        // The jthreads join when this block ends, so the queue has received all 200 actions before
        // the draining frames below.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) {
                    // seen needs no lock because the actions touch it while the main thread runs
                    // frames; t and i are copied since the loops move on.
                    Dispatcher::Instance().ToMainThread([&, t, i] {
                        offMain = offMain || std::this_thread::get_id() != mainThread;
                        seen[static_cast<std::size_t>(t)].push_back(i);
                    });
                }
            });
        }
        // Frames go on while the threads queue.
        for (int i = 0; i < 20; ++i)
            h.Frames(1);
    }
    h.Frames(kThreads * kEach);
    EXPECT_FALSE(offMain);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(list[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(Dispatcher::Instance().QueuedCount(), 0u);
}

TEST_F(DispatcherTest, DelayedActionsAndLaunchedRoutinesRunLaterOnTheMainThread) {
    int delayedAt = -1;
    const auto start = Platform::Time::FrameCount();
    Dispatcher::Instance().ToMainThreadAfterDelay(
        2, [&] { delayedAt = static_cast<int>(Platform::Time::FrameCount() - start); });
    bool launched = false;
    // The flag is a parameter, not a capture: a coroutine keeps its parameters, while captures
    // live in the lambda object.
    auto routine = [](bool& flag) -> Platform::Routine {
        flag = true;
        co_return;
    };
    Dispatcher::Instance().LaunchRoutine(routine(launched));
    EXPECT_FALSE(launched);  // not during the call
    h.Frames(1);             // the first queued action: launching the delay
    EXPECT_FALSE(launched);
    h.Frames(1);
    EXPECT_TRUE(launched);
    // 1.85 s is 111 frames at 1/60 s, which with the two above makes 113, still short of the 120
    // frames of the delay.
    h.Seconds(1.85);
    EXPECT_EQ(delayedAt, -1);
    h.Seconds(0.5);
    // Queued at frame 1 (routine start), then 120 frames of game time.
    EXPECT_GE(delayedAt, 120);
    EXPECT_LE(delayedAt, 123);
}

TEST_F(DispatcherTest, BackgroundActionsRunOnAWorker) {
    std::promise<std::thread::id> where;
    auto future = where.get_future();
    Dispatcher::Instance().ToBackgroundThread([&] { where.set_value(std::this_thread::get_id()); });
    // The wait is in real time and bounded, so a lost action fails the test instead of hanging it.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
}

namespace {
class Owner : public Platform::Component {};
}  // namespace

// The wrapper checks its owner on each call, so once the node is gone the second call, which would
// give 8, leaves the counter at 1.
TEST_F(DispatcherTest, VerifiedCallbacksStopOnceTheirOwnerIsGone) {
    auto* node = h.World().CreateNode("Owner");
    auto* owner = node->AddComponent<Owner>();
    int calls = 0;
    int last = 0;
    auto callback = Orlo::Core::SceneComponentExtensions::VerifyCallback<int, int>(owner, [&](int a, int b) {
        ++calls;
        last = a + b;
    });
    callback(2, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 5);
    node->Destroy();
    h.Frames(1);
    callback(4, 4);
    EXPECT_EQ(calls, 1);
}
