#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/app/Engine.h"
#include "platform/clock/Clock.h"
#include "platform/random/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

class QuitWatcher : public Component {
public:
    int* quits = nullptr;
    int updates = 0;
    int quitAfter = 0;  // 0: never asks
    float longestDelta = 0.0f;

protected:
    void Update(float) override {
        longestDelta = std::max(longestDelta, Time::UnscaledDeltaTime());
        if (++updates == quitAfter) {
            GetWorld().RequestQuit();
        }
    }
    void OnApplicationQuit() override { ++*quits; }
};

class FakePresenter : public Presenter {
public:
    int polls = 0;
    int presents = 0;
    int closeAfter = 3;
    void PollEvents(World&) override { ++polls; }
    bool CloseRequested() const override { return polls > closeAfter; }
    void Present(World&) override { ++presents; }
    // The engine sleeps to 60 frames a second, so each pass has at least one frame's time.
    bool PacesFrames() const override { return false; }
};

// Away (hidden or minimised) for a few polls in the middle, each of them taking real time.
class AwayPresenter : public FakePresenter {
public:
    int awayFrom = 2;
    int awayTo = 4;
    void PollEvents(World&) override {
        ++polls;
        if (Suspended()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    bool Suspended() const override { return polls >= awayFrom && polls <= awayTo; }
};

}  // namespace

TEST(Engine, HeadlessStopsOnQuitDoneOrFrameLimit) {
    struct Case {
        int quitAfter;
        int doneAfter;
        std::int64_t maxFrames;
        std::int64_t expectedFrames;
    };
    const std::vector<Case> cases = {{5, 0, 0, 5}, {0, 7, 0, 7}, {0, 0, 9, 9}, {20, 0, 9, 9}};
    for (const auto& c : cases) {
        World world;
        Engine engine(world);
        int quits = 0;
        auto* w = world.CreateNode("W")->AddComponent<QuitWatcher>();
        w->quits = &quits;
        w->quitAfter = c.quitAfter;
        std::int64_t checks = 0;
        const auto run =
            engine.RunHeadless([&] { return c.doneAfter > 0 && ++checks == c.doneAfter; }, c.maxFrames);
        EXPECT_EQ(run, c.expectedFrames);
        EXPECT_EQ(quits, 1);
        // Headless frames are exactly 1/60 s.
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Engine::kHeadlessFrame);
        EXPECT_NEAR(Time::UnscaledTimeSinceStart(), c.expectedFrames / 60.0, 1e-5);
    }
}

TEST(Engine, ScreenshotAfterThatMuchGameTime) {
    World world;
    Engine engine(world);
    double seenAt = -1.0;
    std::filesystem::path seenFile;
    const bool ok = engine.RunScreenshot(2.0, "shot.png", [&](World&, const std::filesystem::path& f) {
        seenAt = Time::UnscaledTimeSinceStart();
        seenFile = f;
        return true;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Time::FrameCount(), 120);
    EXPECT_NEAR(seenAt, 2.0, 1e-5);
    EXPECT_EQ(seenFile, "shot.png");

    // A world that quits first writes nothing.
    World quitting;
    Engine early(quitting);
    int quits = 0;
    auto* w = quitting.CreateNode("W")->AddComponent<QuitWatcher>();
    w->quits = &quits;
    w->quitAfter = 10;
    bool called = false;
    EXPECT_FALSE(early.RunScreenshot(2.0, "x.png",
                                     [&](World&, const std::filesystem::path&) { return called = true; }));
    EXPECT_FALSE(called);
}

TEST(Engine, SeedMakesRandomAndClockReproducible) {
    auto run = [](std::uint64_t seed) {
        World world;
        Engine engine(world);
        engine.UseSeed(seed);
        const auto start = Clock::UtcMilliseconds();
        engine.RunHeadless({}, 60);
        return std::make_tuple(start, Clock::UtcMilliseconds() - start, Random::Global().NextU64());
    };
    const auto a = run(42);
    const auto b = run(42);
    const auto c = run(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(std::get<0>(a), std::get<0>(c));
    EXPECT_EQ(std::get<0>(a), Engine::VirtualStartFor(42));
    EXPECT_EQ(std::get<1>(a), 1000);  // 60 frames of 1/60 s, fractions kept
    EXPECT_TRUE(Clock::IsVirtual());
    Clock::UseSystem();
}

TEST(Engine, PlayPollsStepsAndPresentsUntilClosed) {
    World world;
    Engine engine(world);
    int quits = 0;
    auto* w = world.CreateNode("W")->AddComponent<QuitWatcher>();
    w->quits = &quits;
    FakePresenter presenter;
    EXPECT_EQ(engine.RunPlay(presenter), 3);
    EXPECT_EQ(presenter.presents, 3);
    // Whole 1/60 s frames from the real time that passed: one per pass or more, never fewer.
    EXPECT_GE(w->updates, 3);
    EXPECT_EQ(quits, 1);
}

TEST(Engine, NoFramesAndNoGameTimeWhileSuspended) {
    World world;
    Engine engine(world);
    int quits = 0;
    auto* w = world.CreateNode("W")->AddComponent<QuitWatcher>();
    w->quits = &quits;
    AwayPresenter presenter;
    presenter.closeAfter = 6;
    // Polls 1, 5, 6 run frames; polls 2-4 are away for 300 ms of wall time.
    EXPECT_EQ(engine.RunPlay(presenter), 3);
    EXPECT_EQ(presenter.presents, 3);
    EXPECT_GE(w->updates, 3);
    // The frame after the return does not carry the time away.
    EXPECT_LT(w->longestDelta, 0.1f);
    EXPECT_LT(Time::UnscaledTimeSinceStart(), 0.1);
    EXPECT_EQ(quits, 1);
}

// Counts frames and the game time they carried.
class FrameCounter : public Component {
public:
    int frames = 0;
    double gameTime = 0.0;

protected:
    void Update(float dt) override {
        ++frames;
        gameTime += dt;
    }
};

TEST(Engine, RealTimeIsSteppedInWholeSixtiethsWhateverTheRefreshRate) {
    // Two seconds of real time cut four ways: each steps the same 120 frames of exactly 1/60 s.
    std::vector<double> jittered;
    Random random(7);
    for (double total = 0.0; total < 2.0 - 0.05;) {
        const double dt = random.Range(0.002f, 0.045f);
        jittered.push_back(dt);
        total += dt;
    }
    double used = 0.0;
    for (const double dt : jittered) {
        used += dt;
    }
    jittered.push_back(2.0 - used);
    const std::vector<std::vector<double>> series = {std::vector<double>(60, 1.0 / 30.0),
                                                     std::vector<double>(120, 1.0 / 60.0),
                                                     std::vector<double>(288, 1.0 / 144.0), jittered};
    for (const auto& frames : series) {
        World world;
        Engine engine(world);
        auto* counter = world.CreateNode("C")->AddComponent<FrameCounter>();
        int stepped = 0;
        for (const double dt : frames) {
            const int n = engine.AdvanceRealTime(dt);
            EXPECT_GE(n, 0);
            EXPECT_LE(n, Engine::kMaxFramesPerAdvance);
            stepped += n;
        }
        EXPECT_EQ(stepped, 120) << frames.size() << " frames";
        EXPECT_EQ(counter->frames, 120);
        EXPECT_NEAR(counter->gameTime, 2.0, 1e-4);
    }
}

TEST(Engine, RealTimeStallsDropTheBacklogAndPlaySpeedMultiplies) {
    struct Case {
        int speed;
        double seconds;
        int expected;
    };
    // A five-second stall is not raced through; 2x and 4x step that many frames per sixtieth.
    const std::vector<Case> cases = {{1, 5.005, Engine::kMaxFramesPerAdvance},
                                     {1, 0.1, 6},
                                     {2, 0.1, 12},
                                     {4, 0.05, 12},
                                     {4, 5.005, 4 * Engine::kMaxFramesPerAdvance}};
    for (const auto& c : cases) {
        World world;
        Engine engine(world);
        Time::SetPlaySpeed(c.speed);
        EXPECT_EQ(engine.AdvanceRealTime(c.seconds), c.expected) << c.speed << "x, " << c.seconds << " s";
        // The backlog was dropped: the next sixtieth steps the speed's frames, not the rest.
        EXPECT_EQ(engine.AdvanceRealTime(1.0 / 60.0), c.speed);
    }
    Time::SetPlaySpeed(1);
}

namespace {

// A world in step with something outside it; `open` decides whether the next frame may step.
class TestGate : public FrameGate {
public:
    bool open = true;
    int held = 0;
    bool MayStep() override { return open; }
    void WhileHeld() override { ++held; }
};

// Counts the held frames the world gives its systems.
class HeldFrameCounter : public System {
public:
    int held = 0;
    void HeldFrame(World&) override { ++held; }
};

// Away (hidden or minimised) from its third poll for `awayPolls` polls, then back for two; the
// engine alone paces the polls. Notes what happened while away.
class LivePresenter : public FakePresenter {
public:
    static constexpr int kAwayFrom = 3;
    int awayPolls = 30;
    FrameCounter* counter = nullptr;
    int framesAtLeave = -1;
    int framesAtReturn = -1;
    int presentsAway = 0;
    std::chrono::steady_clock::time_point left;
    std::chrono::duration<double> awayFor{0.0};
    void PollEvents(World&) override {
        ++polls;
        if (polls == kAwayFrom) {
            left = std::chrono::steady_clock::now();
            framesAtLeave = counter->frames;
        }
        if (polls == kAwayFrom + awayPolls) {
            awayFor = std::chrono::steady_clock::now() - left;
            framesAtReturn = counter->frames;
        }
    }
    bool Suspended() const override { return polls >= kAwayFrom && polls < kAwayFrom + awayPolls; }
    bool CloseRequested() const override { return polls > kAwayFrom + awayPolls + 2; }
    void Present(World&) override {
        ++presents;
        if (Suspended()) {
            ++presentsAway;
        }
    }
};

}  // namespace

// A held frame steps nothing and passes no game time, but the systems and the gate answer the
// player in it; each run loop gives one when the gate holds a frame it would step.
TEST(Engine, HeldFramesStepNothingButAnswerThePlayer) {
    World world;
    Engine engine(world);
    TestGate gate;
    world.SetFrameGate(&gate);
    auto& systems = world.AddSystem<HeldFrameCounter>();
    auto* counter = world.CreateNode("C")->AddComponent<FrameCounter>();
    EXPECT_TRUE(engine.StepOrHold());
    gate.open = false;
    EXPECT_FALSE(engine.StepOrHold());
    EXPECT_EQ(engine.AdvanceRealTime(0.1), 0);
    EXPECT_EQ(counter->frames, 1);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(systems.held, 2);
    EXPECT_EQ(gate.held, 2);
    // The wait is not owed afterwards: the next sixtieth steps one frame.
    gate.open = true;
    EXPECT_EQ(engine.AdvanceRealTime(1.0 / 60.0), 1);
    world.SetFrameGate(nullptr);
}

// A world in step with another machine runs on while the window is away: its frames step at the
// real pace, none is drawn, and the loop sleeps to each next frame instead of spinning.
TEST(Engine, AGatedWorldKeepsItsTimeWhileTheWindowIsAway) {
    World world;
    Engine engine(world);
    TestGate gate;
    world.SetFrameGate(&gate);
    LivePresenter presenter;
    presenter.counter = world.CreateNode("C")->AddComponent<FrameCounter>();
    engine.RunPlay(presenter);
    world.SetFrameGate(nullptr);

    const int stepped = presenter.framesAtReturn - presenter.framesAtLeave;
    const double away = presenter.awayFor.count();
    EXPECT_EQ(presenter.presentsAway, 0);
    EXPECT_GT(stepped, 0);
    // Never ahead of the clock, and keeping up with it (slack for a busy machine).
    EXPECT_LE(stepped / 60.0, away + 2.0 / 60.0);
    EXPECT_GE(stepped / 60.0, away * 0.5);
    // One wake per frame at most: a loop that spun would poll far more often than it steps.
    EXPECT_LE(presenter.awayPolls, stepped + 2);
}
