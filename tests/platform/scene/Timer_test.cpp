#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/SceneTestUtil.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// A clock component in the style of the match clock: "Tick" registered once, scheduled by name.
class Ticker : public Component {
public:
    std::vector<std::int64_t> ticks;  // frame numbers of the calls

protected:
    void Awake() override {
        RegisterInvokable("Tick", [this] { ticks.push_back(Time::FrameCount()); });
    }
};

}  // namespace

TEST(Timer, InvokeFiresOnceAfterItsDelay) {
    World world;
    auto* t = world.CreateNode("Clock")->AddComponent<Ticker>();
    t->Invoke("Tick", 0.5f);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    EXPECT_TRUE(t->IsInvoking());
    StepFrames(world, 29);
    EXPECT_TRUE(t->ticks.empty());
    StepFrames(world, 1);
    EXPECT_EQ(t->ticks, (std::vector<std::int64_t>{30}));
    EXPECT_FALSE(t->IsInvoking("Tick"));
    StepFrames(world, 60);
    EXPECT_EQ(t->ticks.size(), 1u);
}

// Passes before the earliest timer look at nothing; a shorter timer scheduled later, from outside
// or from a callback, still fires on its own frame.
TEST(Timer, AShorterTimerScheduledAfterALongOneFiresOnTime) {
    World world;
    auto* t = world.CreateNode("Clock")->AddComponent<Ticker>();
    auto* other = world.CreateNode("Other")->AddComponent<Ticker>();
    t->Invoke("Tick", 10.0f);
    StepFrames(world, 5);
    other->Invoke("Tick", 0.5f, [&] {
        other->ticks.push_back(Time::FrameCount());
        other->Invoke("Again", 0.25f, [&] { other->ticks.push_back(Time::FrameCount()); });
    });
    StepFrames(world, 60 * 10);
    EXPECT_EQ(other->ticks, (std::vector<std::int64_t>{35, 50}));
    EXPECT_EQ(t->ticks, (std::vector<std::int64_t>{600}));
}

TEST(Timer, RepeatingFollowsGameTimeAndCancels) {
    World world;
    auto* t = world.CreateNode("Clock")->AddComponent<Ticker>();
    t->InvokeRepeating("Tick", 1.0f, 0.5f);
    StepFrames(world, 90);
    EXPECT_EQ(t->ticks, (std::vector<std::int64_t>{60, 90}));

    // Paused: nothing fires, and the schedule resumes where it stood.
    Time::SetTimeScale(0.0f);
    StepFrames(world, 120);
    EXPECT_EQ(t->ticks.size(), 2u);
    Time::SetTimeScale(1.0f);
    StepFrames(world, 30);
    EXPECT_EQ(t->ticks.back(), 240);

    // Disabled components keep their timers; cancelling ends them.
    t->SetEnabled(false);
    StepFrames(world, 30);
    EXPECT_EQ(t->ticks.size(), 4u);
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking("Tick"));
    StepFrames(world, 60);
    EXPECT_EQ(t->ticks.size(), 4u);
}

TEST(Timer, CallbacksCanRescheduleAndCancelEachOther) {
    World world;
    auto* t = world.CreateNode("Clock")->AddComponent<Ticker>();
    int chained = 0;
    // A one-shot that schedules itself again: the usual "every second while running" pattern.
    t->Invoke("Again", 0.25f, [&] {
        if (++chained < 3) {
            t->Invoke("Again", 0.25f);
        }
    });
    t->InvokeRepeating("Tick", 0.1f, 0.1f);
    t->Invoke("Stop", 0.35f, [&] { t->CancelInvoke("Tick"); });
    StepFrames(world, 120);
    EXPECT_EQ(chained, 3);
    EXPECT_EQ(t->ticks.size(), 3u);  // 0.1, 0.2, 0.3
    EXPECT_FALSE(t->IsInvoking());
}

// A callback that schedules enough timers to move the others in memory still runs to its end
// (its own state intact), and what it scheduled fires in the next pass, in schedule order.
TEST(Timer, ACallbackSchedulingManyTimersRunsToItsEnd) {
    World world;
    auto* t = world.CreateNode("Clock")->AddComponent<Ticker>();
    std::vector<int> order;
    const std::string tail = "the callback's own state, longer than any short string";
    std::string seenAfter;
    t->Invoke("Burst", 0.1f, [&, tail] {
        for (int i = 0; i < 40; ++i) {
            t->Invoke("n" + std::to_string(i), 0.0f, [&order, i] { order.push_back(i); });
        }
        seenAfter = tail;
    });
    StepFrames(world, 6);
    EXPECT_EQ(seenAfter, tail);
    EXPECT_TRUE(order.empty());  // scheduled during the pass: the next pass fires them
    StepFrames(world, 1);
    ASSERT_EQ(order.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_FALSE(t->IsInvoking());
}

TEST(Timer, RefusesUnknownNamesAndBadIntervals) {
    Log::StartCapture();
    World world;
    auto* t = world.CreateNode("Clock")->AddComponent<Ticker>();
    t->Invoke("Missing", 0.1f);
    t->InvokeRepeating("Tick", 0.1f, 0.0f);
    EXPECT_FALSE(t->IsInvoking());
    EXPECT_TRUE(Log::CapturedContains("has no call named 'Missing'"));
    EXPECT_TRUE(Log::CapturedContains("must be positive"));
}

TEST(Timer, EndWithTheirComponentAndSurviveExceptions) {
    Log::StartCapture();
    World world;
    Node* node = world.CreateNode("Clock");
    auto* t = node->AddComponent<Ticker>();
    int fired = 0;
    t->InvokeRepeating("Boom", kFrame, kFrame, [&] {
        ++fired;
        throw std::runtime_error("timer broke");
    });
    StepFrames(world, 3);
    EXPECT_EQ(fired, 3);  // a throwing repeat goes on
    EXPECT_TRUE(Log::CapturedContains("timer broke"));
    node->Destroy();
    world.FlushDestroys();
    EXPECT_EQ(world.Timers().Count(), 0u);
}
