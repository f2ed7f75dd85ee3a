/*
 * Tests the harness that other game tests can stand on, using small scenes registered by name.
 * Each test registers its scene before loading it, steps game time in frames of 1/60 s, and then
 * reads nodes and components back by name or path. Between them the tests cover loading and
 * waiting, repeatable seeded runs, touches sent through screen points, and physics in fixed steps.
 */
#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "platform/input/TouchCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"

using namespace Platform;

namespace {

// Rolls a die once a second, as a seeded game would.
class Roller : public Component {
public:
    std::vector<int> rolls;

protected:
    void Awake() override {
        // Draws from the global random source, so the rolls depend on the harness seed. The first
        // comes after one second, then one each second.
        InvokeRepeating("Roll", 1.0f, 1.0f, [this] { rolls.push_back(Random::Global().Range(1, 7)); });
    }
};

void RegisterDiceScene() {
    SceneRegistry::Register("Dice",
                            [](World& w) { w.CreateNode("Table")->AddChild("Die")->AddComponent<Roller>(); });
}

// Builds a fresh harness for each run, so nothing carries over between seeds, and copies the rolls
// out before that harness is destroyed. The load uses EXPECT because a gtest ASSERT cannot be used
// in a function that returns a value.
std::vector<int> RollsFor(std::uint64_t seed) {
    TestSupport::Harness h(seed);
    EXPECT_TRUE(h.Load("Dice"));
    h.Seconds(5.0);
    return h.Get<Roller>("Table/Die")->rolls;
}

}  // namespace

TEST(Harness, LoadsStepsAndFinds) {
    RegisterDiceScene();
    TestSupport::Harness h;
    EXPECT_FALSE(h.Load("NoSuchScene"));
    ASSERT_TRUE(h.Load("Dice"));
    // The bare name and the full path must lead to the very same node, so the addresses are
    // compared.
    EXPECT_EQ(&h.Require("Die"), h.Find("Table/Die"));
    EXPECT_EQ(Files::CacheDir(), h.CacheDir());
    EXPECT_TRUE(std::filesystem::is_directory(h.CacheDir()));

    h.Seconds(0.5);
    EXPECT_EQ(Time::FrameCount(), 30);
    auto* roller = h.Get<Roller>("Die");
    ASSERT_NE(roller, nullptr);
    // The second roll falls at 2 s, which is frame 120. The wait ends there, well before its 10 s
    // limit.
    EXPECT_TRUE(h.Until([&] { return roller->rolls.size() == 2; }, 10.0));
    EXPECT_EQ(Time::FrameCount(), 120);
    // A condition that never holds uses up the whole limit: 30 more frames, from 120 to 150, and
    // then false.
    EXPECT_FALSE(h.Until([] { return false; }, 0.5));
    EXPECT_EQ(Time::FrameCount(), 150);
}

TEST(Harness, SameSeedSameRun) {
    RegisterDiceScene();
    const auto a = RollsFor(7);
    EXPECT_EQ(a.size(), 5u);
    EXPECT_EQ(a, RollsFor(7));
    EXPECT_NE(a, RollsFor(8));
}

TEST(Harness, TapsAndDragsReachTheRealColliders) {
    // The two touch boxes lie well apart, so a touch on one cannot be taken by the other.
    SceneRegistry::Register("Buttons", [](World& w) {
        Node* ui = w.CreateNode("UI");
        Node* play = ui->AddChild("Play");
        play->SetLocalPosition({0, -200, 0});
        play->AddComponent<TouchCollider>(Vec2{200, 80});
        Node* card = ui->AddChild("Card");
        card->SetLocalPosition({100, 300, 0});
        card->AddComponent<TouchCollider>(Vec2{100, 140});
    });
    TestSupport::Harness h;
    ASSERT_TRUE(h.Load("Buttons"));
    int taps = 0;
    int drags = 0;
    Vec2 moved;
    h.Get<TouchCollider>("Play")->OnTap.Add([&] { ++taps; });
    auto* card = h.Get<TouchCollider>("Card");
    card->OnTap.Add([&] { ADD_FAILURE() << "a drag is not a tap"; });
    card->OnDragStart.Add([&] { ++drags; });
    // Adds up the pieces of the drag, so the check does not depend on how the movement is divided.
    card->OnDrag.Add([&](Vec2 d) { moved += d; });

    EXPECT_TRUE(h.Tap("Play"));
    EXPECT_EQ(taps, 1);
    const Vec2 start = h.ScreenPointOf(h.Require("Card"));
    EXPECT_TRUE(h.Drag("Card", start + Vec2{0, 200}, 10));  // screen y points down
    EXPECT_EQ(drags, 1);
    // World y points up, so 200 pixels down the screen is a negative move, divided by the pixels
    // per unit to get world units.
    EXPECT_NEAR(moved.y, -200.0f / Camera::Main().PixelsPerUnit(), 0.5f);
    h.TapScreen({1, 1});  // nothing there
    EXPECT_EQ(taps, 1);
}

TEST(Harness, RunsTheStandardSystemsInTheFixedSteps) {
    // A free bull: force 120 on mass 50 moves 2.4 lane units per fixed step, 144 per second.
    SceneRegistry::Register("OneLane", [](World& w) {
        Node* lane = w.CreateNode("Lane");
        lane->AddComponent<PhysicsWorld>();
        Node* bull = lane->AddChild("Bull");
        auto* body = bull->AddComponent<Rigidbody>();
        body->SetMass(50.0f);
        body->SetConstantForce({0, 120, 0});
        bull->AddComponent<Platform::BoxCollider>()->SetSize({35, 60, 1});
    });
    TestSupport::Harness h;
    ASSERT_TRUE(h.Load("OneLane"));
    h.Seconds(1.0);
    // The speed does not build up under the constant force: 60 fixed steps of 120 / 50 = 2.4 units
    // make 144.
    EXPECT_NEAR(h.Require("Bull").LocalPosition().y, 144.0f, 0.5f);
    Time::SetTimeScale(0.0f);  // paused: no fixed steps, the bull stands
    h.Seconds(1.0);
    EXPECT_NEAR(h.Require("Bull").LocalPosition().y, 144.0f, 0.5f);
}
