#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneTestUtil.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// Writes its node's name and its own number at every FixedUpdate and Update.
class Caller : public Component {
public:
    Caller(std::vector<std::string>& fixed, std::vector<std::string>& updates, int id)
        : fixed_(fixed), updates_(updates), id_(id) {}
    std::string Label() const { return Name() + "#" + std::to_string(id_); }
    // Puts one hook to sleep or wakes it, as an event-driven component does.
    void SetAsleep(bool fixedHook, bool asleep) {
        const FrameHook hook = fixedHook ? kFixedUpdateHook : kUpdateHook;
        if (asleep) {
            SleepFrameHook(hook);
        } else {
            WakeFrameHook(hook);
        }
        (fixedHook ? fixedAsleep : updateAsleep) = asleep;
    }
    bool fixedAsleep = false;
    bool updateAsleep = false;

protected:
    void FixedUpdate(float) override { fixed_.push_back(Label()); }
    void Update(float) override { updates_.push_back(Label()); }

private:
    std::vector<std::string>& fixed_;
    std::vector<std::string>& updates_;
    int id_;
};

// The order a walk of the tree gives: live, enabled callers depth first, scene before survivors,
// those with the hook asleep left out.
void Walk(const Node& node, bool fixedHook, std::vector<std::string>& out) {
    if (!node.ActiveInHierarchy() || node.IsDestroying()) {
        return;
    }
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* c = dynamic_cast<Caller*>(node.ComponentAt(i));
        if (c != nullptr && c->Enabled() && !c->IsDestroying() &&
            !(fixedHook ? c->fixedAsleep : c->updateAsleep)) {
            out.push_back(c->Label());
        }
    }
    for (Node* child : node.Children()) {
        Walk(*child, fixedHook, out);
    }
}

}  // namespace

// The frame's lists are kept as the tree changes, not rebuilt from it: after every kind of change
// (spawns one by one and in batches, hook-less components, deactivation, disabling, reparenting,
// sibling moves, survivors, destruction of nodes and components, hooks put to sleep and woken) the
// order of calls is the order a full walk of the tree gives.
TEST(FrameHookLists, CallOrderMatchesAWalkOfTheTreeAfterRandomChanges) {
    std::mt19937 random(1234);
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::vector<std::string> fixed;
    std::vector<std::string> updates;
    World world;
    std::vector<Ref<Node>> nodes;
    int made = 0;
    int callers = 0;
    auto addCaller = [&](Node* node) { node->AddComponent<Caller>(fixed, updates, callers++); };
    auto spawn = [&](Node* parent) {
        Node* node = parent != nullptr ? parent->AddChild("n" + std::to_string(made++))
                                       : world.CreateNode("n" + std::to_string(made++));
        if (pick(3) == 0) {
            node->AddComponent<Host>();
        }
        addCaller(node);
        nodes.emplace_back(node);
    };
    for (int i = 0; i < 6; ++i) {
        spawn(nullptr);
    }
    for (int frame = 0; frame < 400; ++frame) {
        std::erase_if(nodes, [](const Ref<Node>& n) { return n.IsNull() || n->IsDestroying(); });
        const int changes = static_cast<int>(pick(4));
        for (int k = 0; k < changes && !nodes.empty(); ++k) {
            Node* n = nodes[pick(nodes.size())].Get();
            switch (pick(12)) {
                case 0:
                    spawn(n);
                    break;
                case 1:  // a batch, as a scene build makes
                    for (int b = 0; b < 20; ++b) {
                        spawn(b % 2 == 0 ? n : nullptr);
                    }
                    break;
                case 2:
                    addCaller(n);
                    break;
                case 3:
                    n->SetActive(!n->ActiveSelf());
                    break;
                case 4:
                    if (Component* c = n->ComponentAt(pick(n->ComponentCount()))) {
                        c->SetEnabled(!c->Enabled());
                    }
                    break;
                case 5: {
                    Node* parent = nodes[pick(nodes.size())].Get();
                    if (parent != n && !parent->IsChildOf(n)) {
                        n->SetParent(pick(4) == 0 ? nullptr : parent);
                    }
                    break;
                }
                case 6:
                    n->SetSiblingIndex(static_cast<int>(pick(4)));
                    break;
                case 7:
                    if (pick(4) == 0) {
                        world.DontDestroyOnLoad(n);
                    }
                    break;
                case 8:
                    if (nodes.size() > 4) {
                        n->Destroy();
                    }
                    break;
                case 9:
                    if (n->ComponentCount() > 1) {
                        n->ComponentAt(n->ComponentCount() - 1)->Destroy();
                    }
                    break;
                case 10:
                    if (auto* c = dynamic_cast<Caller*>(n->ComponentAt(pick(n->ComponentCount())))) {
                        const bool fixedHook = pick(2) == 0;
                        c->SetAsleep(fixedHook, !(fixedHook ? c->fixedAsleep : c->updateAsleep));
                    }
                    break;
                default:
                    break;
            }
        }
        // Destroys asked for in this frame take effect at its end; the walk skips them already.
        std::vector<std::string> expectedFixed;
        std::vector<std::string> expectedUpdates;
        for (Node* root : world.RootNodes()) {
            Walk(*root, true, expectedFixed);
            Walk(*root, false, expectedUpdates);
        }
        fixed.clear();
        updates.clear();
        world.Step(kFrame);
        ASSERT_EQ(updates, expectedUpdates) << "frame " << frame;
        ASSERT_EQ(fixed, expectedFixed) << "frame " << frame;
    }
    EXPECT_GT(made, 50);
}

namespace {

// At its Update, puts the target's Update hook to sleep or wakes it, as told.
class SleepSwitch : public Component {
public:
    Caller* target = nullptr;
    bool asleep = false;

protected:
    void Update(float) override { target->SetAsleep(false, asleep); }
};

}  // namespace

// A hook put to sleep by an earlier component of the same pass is skipped in that pass already;
// woken again, it is called from the next pass on, still in its place in the tree.
TEST(FrameHookLists, AHookPutToSleepInAPassIsSkippedThereAndWokenRunsAgainInPlace) {
    std::vector<std::string> fixed;
    std::vector<std::string> updates;
    World world;
    auto* sleepSwitch = world.CreateNode("a")->AddComponent<SleepSwitch>();
    sleepSwitch->target = world.CreateNode("b")->AddComponent<Caller>(fixed, updates, 0);
    world.CreateNode("c")->AddComponent<Caller>(fixed, updates, 1);
    world.Step(kFrame);
    EXPECT_EQ(updates, (std::vector<std::string>{"b#0", "c#1"}));

    updates.clear();
    sleepSwitch->asleep = true;
    world.Step(kFrame);
    EXPECT_EQ(updates, (std::vector<std::string>{"c#1"}));
    EXPECT_EQ(fixed.size(), 4u);  // FixedUpdate sleeps apart: b and c in both frames

    updates.clear();
    sleepSwitch->asleep = false;
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(updates, (std::vector<std::string>{"c#1", "b#0", "c#1"}));
}
