/*
 * Drives a World frame by frame and checks when components get their callbacks: waking and
 * starting, the order of updates, destruction at the end of a frame, exceptions, pause notices and
 * fixed steps. Most tests attach Journal components, which write their callbacks to a shared log
 * and count their updates, then call Step and compare. A test can hang its own action on a
 * Journal's callback, which is how changes are made from inside a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneTestUtil.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

using namespace Platform;

TEST(Lifecycle, AwakeEnableStartUpdateInOrder) {
    // Declared before the world, so it outlives the components that write to it.
    std::vector<std::string> log;
    World world;
    auto* j = world.CreateNode("A")->AddComponent<Journal>(log);
    // On an active node Awake and OnEnable run inside AddComponent, before it returns; Start waits
    // for the first Step.
    EXPECT_EQ(log, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    EXPECT_EQ(j->updates, 0);
    world.Step(kFrame);
    EXPECT_EQ(log.back(), "A:Start");
    EXPECT_EQ(j->updates, 1);
    EXPECT_EQ(j->fixedUpdates, 1);

    // Disabled components neither update nor start until enabled.
    auto* late = world.CreateNode("B")->AddComponent<Journal>(log);
    // The component has been awake since AddComponent, but no frame has passed yet, so its Start
    // is still due.
    late->SetEnabled(false);
    StepFrames(world, 3);
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:Start"), 0);
    late->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:Start"), 1);
    // Start and the first Update fall into the same frame once the component is enabled.
    EXPECT_EQ(late->updates, 1);
}

TEST(Lifecycle, ComponentsBuiltInAScopeOrInactiveWakeLater) {
    std::vector<std::string> log;
    World world;
    Journal* wired = nullptr;
    std::string seenInAwake;
    {
        // Holds back Awake until the scope ends, so fields set after AddComponent are in place
        // when it runs. Without the scope, onAwake would be assigned too late to be called.
        World::AwakeScope scope(world);
        wired = world.CreateNode("Built")->AddComponent<Journal>(log);
        wired->onAwake = [&] { seenInAwake = "wired"; };
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(seenInAwake, "wired");
    EXPECT_EQ(log, (std::vector<std::string>{"Built:Awake", "Built:OnEnable"}));

    log.clear();
    Node* hidden = world.CreateNode("Hidden");
    // Deactivated before the component is added, so Awake is put off as well as OnEnable; both
    // then run inside SetActive(true).
    hidden->SetActive(false);
    hidden->AddComponent<Journal>(log);
    EXPECT_TRUE(log.empty());
    hidden->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Hidden:Awake", "Hidden:OnEnable"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndNullsRefs) {
    std::vector<std::string> log;
    World world;
    Node* victim = world.CreateNode("Victim");
    Node* kid = victim->AddChild("Kid");
    auto* kidJournal = kid->AddComponent<Journal>(log);
    Ref<Node> victimRef = victim;
    Ref<Journal> journalRef = kidJournal;
    Ref<Component> asBase = journalRef;
    world.Step(kFrame);

    // Destroyed from another component's Update: still there for the rest of the frame.
    auto* killer = world.CreateNode("Killer")->AddComponent<Journal>(log);
    bool seenDuringFrame = false;
    killer->onUpdate = [&] {
        if (victimRef) {
            victimRef->Destroy();
            // Evaluated right after the Destroy call: the refs still hold and the child can still
            // be found by name, because the removal waits for the end of the frame.
            seenDuringFrame = victimRef && journalRef && world.Find("Kid") != nullptr;
        }
    };
    world.Step(kFrame);
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(victimRef);
    // The destroyed node was the parent, so refs to a component on its child are cleared too,
    // including one of the base type made from another ref.
    EXPECT_FALSE(journalRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(world.Find("Kid"), nullptr);
    // OnDisable comes before OnDestroy, and both are the last entries as nothing else is logged
    // after the frame's end.
    EXPECT_EQ(log[log.size() - 2], "Kid:OnDisable");
    EXPECT_EQ(log.back(), "Kid:OnDestroy");

    // A lone component goes the same way, its node stays.
    Node* keeper = world.CreateNode("Keeper");
    auto* gone = keeper->AddComponent<Journal>(log);
    Ref<Journal> goneRef = gone;
    killer->onUpdate = [&] {
        if (goneRef) {
            goneRef->Destroy();
        }
    };
    world.Step(kFrame);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(keeper->ComponentCount(), 0u);
    EXPECT_EQ(log.back(), "Keeper:OnDestroy");
}

TEST(Lifecycle, DestroyCallbacksMayDestroyMore) {
    std::vector<std::string> log;
    World world;
    Node* first = world.CreateNode("First");
    Node* second = world.CreateNode("Second");
    second->AddComponent<Journal>(log);
    auto* j = first->AddComponent<Journal>(log);
    Ref<Node> secondRef = second;
    // Runs while First is being destroyed, so the request for Second arrives in the middle of the
    // flush.
    j->onDestroy = [&] { secondRef->Destroy(); };
    world.Step(kFrame);
    first->Destroy();
    EXPECT_TRUE(secondRef);  // between frames a destroy waits for the next frame's end
    // Does the work of a frame's end without a frame. One call has to be enough for both nodes, so
    // requests made during the flush are carried out before it returns.
    world.FlushDestroys();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(log.back(), "Second:OnDestroy");
}

namespace {
class Thrower : public Component {
public:
    int updates = 0;

protected:
    void Start() override { throw std::runtime_error("start went wrong"); }
    void Update(float) override {
        // Counted before the throw, so the number shows how often Update was entered, not how
        // often it finished.
        ++updates;
        throw std::runtime_error("update went wrong");
    }
};
}  // namespace

TEST(Lifecycle, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    Log::StartCapture();
    std::vector<std::string> log;
    World world;
    auto* thrower = world.CreateNode("Bad")->AddComponent<Thrower>();
    auto* after = world.CreateNode("Good")->AddComponent<Journal>(log);
    StepFrames(world, 2);
    // A failed Start does not keep Update from being called, and a failed Update does not stop the
    // one in the next frame.
    EXPECT_EQ(thrower->updates, 2);
    // Good comes after Bad in the tree, so it is the one that would miss its update if the
    // exception escaped the loop.
    EXPECT_EQ(after->updates, 2);
    EXPECT_TRUE(Log::CapturedContains("Start of 'Bad' threw: start went wrong"));
    EXPECT_TRUE(Log::CapturedContains("Update of 'Bad' threw: update went wrong"));
}

TEST(Lifecycle, ApplicationNotificationsReachLiveComponents) {
    std::vector<std::string> log;
    World world;
    world.CreateNode("A")->AddComponent<Journal>(log);
    auto* off = world.CreateNode("Off")->AddComponent<Journal>(log);
    world.Step(kFrame);
    off->SetEnabled(false);
    // Drops the entries from waking and disabling, so what remains is the answer to the two
    // notices.
    log.clear();
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Pause", "A:Resume"}));
}

// Components update in tree order (scene depth first, survivors last); every change to the tree
// between frames shows in the next frame's order.
TEST(Lifecycle, UpdateOrderFollowsTheTreeAfterEachChange) {
    std::vector<std::string> log;
    std::vector<std::string> order;
    World world;
    std::map<std::string, Node*> nodes;
    std::map<std::string, Journal*> journals;
    auto add = [&](Node* node) {
        nodes[node->Name()] = node;
        journals[node->Name()] = node->AddComponent<Journal>(log);
        // The node is captured by value because the callback outlives this call; the order list is
        // captured by reference and is declared before the world.
        journals[node->Name()]->onUpdate = [&order, node] { order.push_back(node->Name()); };
    };
    add(world.CreateNode("A"));
    add(world.CreateNode("B"));
    add(nodes["B"]->AddChild("B1"));
    add(world.CreateNode("C"));

    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> expected;
    };
    // The changes build on each other, so the rows cannot be reordered or removed on their own. B,
    // for example, stays disabled from "disable" until "enable", where it returns to its place
    // ahead of D. In "destroy" A is still due for removal at the end of the step, yet neither it
    // nor its child B1 is updated any more.
    const std::vector<Case> cases = {
        {"nothing", [] {}, {"A", "B", "B1", "C"}},
        {"sibling index", [&] { nodes["C"]->SetSiblingIndex(0); }, {"C", "A", "B", "B1"}},
        {"new parent", [&] { nodes["B1"]->SetParent(nodes["A"]); }, {"C", "A", "B1", "B"}},
        {"deactivate", [&] { nodes["A"]->SetActive(false); }, {"C", "B"}},
        {"reactivate", [&] { nodes["A"]->SetActive(true); }, {"C", "A", "B1", "B"}},
        {"disable", [&] { journals["B"]->SetEnabled(false); }, {"C", "A", "B1"}},
        {"new component", [&] { add(world.CreateNode("D")); }, {"C", "A", "B1", "D"}},
        {"destroy", [&] { nodes["A"]->Destroy(); }, {"C", "D"}},
        {"after destroy", [] {}, {"C", "D"}},
        {"survivor", [&] { world.DontDestroyOnLoad(nodes["C"]); }, {"D", "C"}},
        {"enable", [&] { journals["B"]->SetEnabled(true); }, {"B", "D", "C"}},
    };
    for (const Case& c : cases) {
        c.apply();
        // Cleared after the change and before the step, so the list holds the calls of this one
        // frame.
        order.clear();
        world.Step(kFrame);
        EXPECT_EQ(order, c.expected) << c.change;
    }
}

// Each per-frame hook reaches the components whose class has it, every frame, whatever hooks
// their neighbours lack; all Updates come before the first LateUpdate.
TEST(Lifecycle, EachFrameHookReachesTheComponentsThatHaveIt) {
    std::vector<std::string> calls;
    struct OnlyFixed : Component {
        explicit OnlyFixed(std::vector<std::string>& c) : calls(c) {}
        void FixedUpdate(float) override { calls.push_back("fixed"); }
        std::vector<std::string>& calls;
    };
    struct OnlyUpdate : Component {
        explicit OnlyUpdate(std::vector<std::string>& c) : calls(c) {}
        void Update(float) override { calls.push_back("update"); }
        std::vector<std::string>& calls;
    };
    struct OnlyLate : Component {
        explicit OnlyLate(std::vector<std::string>& c) : calls(c) {}
        void LateUpdate(float) override { calls.push_back("late"); }
        std::vector<std::string>& calls;
    };
    World world;
    Node* node = world.CreateNode("Mixed");
    // Added first but expected last, while OnlyFixed sits on the later node and is expected first:
    // each kind of hook is a pass over the whole tree, and tree order counts within a pass.
    node->AddComponent<OnlyLate>(calls);
    node->AddComponent<Host>();
    node->AddComponent<OnlyUpdate>(calls);
    world.CreateNode("Other")->AddComponent<OnlyFixed>(calls);
    for (int frame = 0; frame < 3; ++frame) {
        calls.clear();
        world.Step(kFrame);
        EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "late"})) << frame;
    }
    // A component added later, next to ones already known to lack hooks, is called too.
    node->AddComponent<OnlyUpdate>(calls);
    calls.clear();
    world.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "update", "late"}));
}

TEST(Time, FixedStepsFollowGameTime) {
    struct Case {
        float timeScale;
        float frameDt;
        int frames;
        int expectedFixedSteps;
    };
    // The fourth case gives the step length: one second in 30 frames makes 60 steps, so a step is
    // 1/60 s. At half speed 60 frames cover half a second of game time and make 30 steps. In the
    // last case 2 s are cut to 1/3 s, which would be 20 steps, and the limit brings them down to
    // 8.
    const std::vector<Case> cases = {
        {1.0f, kFrame, 60, 60},
        {0.5f, kFrame, 60, 30},
        {0.0f, kFrame, 60, 0},
        {1.0f, 1.0f / 30.0f, 30, 60},
        // A long frame is capped (1/3 s) and then to 8 steps.
        {1.0f, 2.0f, 1, 8},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        World world;
        auto* j = world.CreateNode("J")->AddComponent<Journal>(log);
        // The scale belongs to Time, not to the world, so each case has to set its own; the last
        // one leaves it at 1.
        Time::SetTimeScale(c.timeScale);
        StepFrames(world, 0);
        for (int i = 0; i < c.frames; ++i) {
            world.Step(c.frameDt);
        }
        EXPECT_EQ(j->fixedUpdates, c.expectedFixedSteps) << c.timeScale << " " << c.frameDt;
        // Equal to this case's own frames, so the count starts afresh for each case.
        EXPECT_EQ(Time::FrameCount(), c.frames);
        EXPECT_NEAR(Time::UnscaledTimeSinceStart(), std::min(c.frameDt, Time::kMaxDeltaTime) * c.frames,
                    1e-4);
        // Dropped steps do not slow the clock: in the last case game time moves on by the full 1/3
        // s, although the 8 steps cover 8/60, about 0.13 s.
        EXPECT_NEAR(Time::TimeSinceStart(), Time::UnscaledTimeSinceStart() * c.timeScale, 1e-4);
    }
}

TEST(Lifecycle, StepFromInsideAFrameIsRefused) {
    Log::StartCapture();
    std::vector<std::string> log;
    World world;
    auto* j = world.CreateNode("A")->AddComponent<Journal>(log);
    // If the inner Step ran a frame, it would call this Update again and recurse without end.
    j->onUpdate = [&] { world.Step(kFrame); };
    StepFrames(world, 2);
    EXPECT_EQ(j->updates, 2);
    // The refused calls add nothing to the frame count, and the outer frames finish as usual.
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_TRUE(Log::CapturedContains("World::Step called from inside a frame"));
}
