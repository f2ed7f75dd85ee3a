/*
 * Runs bulls, which are nodes with a rigid body, a box collider and a contact recorder, along a
 * lane node that carries a PhysicsWorld. World::Step drives the PhysicsSystem, which moves the
 * nodes and reports contacts to the listeners on both sides. The tests then read node positions
 * and the recorders' logs. They cover pushing, reshaping, mirroring, layers, throwing listeners
 * and changing lanes, and at the end compare whole runs at different frame rates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace Platform {
namespace {

// Writes down every contact its node hears about, with the fixed step it came in.
class Recorder : public Component, public CollisionListener {
public:
    // One contact report. The step number and the equality operator let the frame rate test
    // compare whole logs, timing included.
    struct Entry {
        std::string other;
        bool enter;
        int step;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> log;
    int steps = 0;
    std::vector<float> track;  // lane y at the start of every fixed step

    void OnCollisionEnter(Node& other) override { log.push_back({other.Name(), true, steps}); }
    void OnCollisionExit(Node& other) override { log.push_back({other.Name(), false, steps}); }
    // Counts reports of one kind from one node, so a contact reported twice shows up as 2 instead
    // of passing unseen.
    int Count(const std::string& other, bool enter) const {
        int n = 0;
        for (const auto& e : log) {
            n += e.other == other && e.enter == enter ? 1 : 0;
        }
        return n;
    }

protected:
    void FixedUpdate(float) override {
        // Counted before y is stored, so track[0] belongs to step 1 and the size of track equals
        // steps.
        ++steps;
        track.push_back(GetNode()->LocalPosition().y);
    }
};

struct Lane : ::testing::Test {
    World world;
    Node* lane = nullptr;

    void SetUp() override {
        // The system is added before the lane and its bodies, so it is in place when the first
        // frame runs.
        world.AddSystem<PhysicsSystem>();
        lane = world.CreateNode("Lane");
        lane->AddComponent<PhysicsWorld>();
    }

    struct Bull {
        Node* node;
        Rigidbody* body;
        BoxCollider* box;
        Recorder* rec;
    };
    // Places a bull on the lane axis at depth 200. Its box reaches 20 units up and down the lane
    // from the node, so two of these boxes touch when their nodes are 40 apart.
    Bull AddBull(const std::string& name, float y, float mass, float force, Vec3 scale = Vec3::One()) {
        Node* n = lane->AddChild(name);
        n->SetLocalPosition({0, y, 200});
        n->SetLocalScale(scale);
        Bull b{n, n->AddComponent<Rigidbody>(), n->AddComponent<BoxCollider>(), n->AddComponent<Recorder>()};
        b.body->SetMass(mass);
        b.body->SetConstantForce({0, force, 0});
        b.box->SetSizeAndCenter({35, 40, 50}, {0, 0, 0});
        return b;
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            world.Step(dt);
        }
    }
};

TEST_F(Lane, BullsRunOnTheLaneAndEachSideHearsTheContactOnce) {
    Bull blue = AddBull("Blue0", 0, 50, 120);
    // The scale of -1 turns the red bull around, while its force is still given in lane
    // directions: -120 moves it towards smaller y.
    Bull red = AddBull("Red1", 300, 50, -120, {-1, -1, 1});
    Bull blue2 = AddBull("Blue2", -100, 50, 120);
    Frames(1);
    // 120 / 50 = 2.4 lane units a step; the depth z stays as set.
    EXPECT_NEAR(blue.node->LocalPosition().y, 2.4f, 1e-3f);
    EXPECT_NEAR(red.node->LocalPosition().y, 297.6f, 1e-3f);
    EXPECT_FLOAT_EQ(blue.node->LocalPosition().z, 200.0f);
    // The fronts meet, then the second blue bull catches up and the chain of two pushes.
    Frames(100);
    const float y0 = blue.node->LocalPosition().y;
    // By now the chain is closed. The fronts start 260 apart and close at 4.8 a step, about 54
    // steps. Equal forces then hold that pair still, and the second blue bull closes its gap of 60
    // at 2.4 a step, 25 more.
    Frames(60);
    // Net force over total mass: 120 / 150 = 0.8 units a step.
    EXPECT_NEAR((blue.node->LocalPosition().y - y0) / 60.0f, (240.0f - 120.0f) / 150.0f, 0.02f);
    EXPECT_EQ(blue.rec->Count("Red1", true), 1);
    EXPECT_EQ(red.rec->Count("Blue0", true), 1);
    EXPECT_EQ(blue.rec->Count("Blue2", true), 1);
    EXPECT_EQ(blue2.rec->Count("Blue0", true), 1);
    // Red hears of one bull because Blue0 stands between it and Blue2.
    EXPECT_EQ(red.rec->log.size(), 1u);
    EXPECT_EQ(blue.rec->log.size(), 2u);  // nothing ended
    EXPECT_FLOAT_EQ(red.node->LocalPosition().x, 0.0f);
}

TEST_F(Lane, ReshapingATouchingColliderKeepsTheContactAndAGapMakesANewOne) {
    Bull blue = AddBull("Blue", 0, 50, 120);
    // 39 apart with boxes 40 deep is an overlap of 1, so contact starts at once. The forces
    // cancel, so the pair stays where it is.
    Bull red = AddBull("Red", 39, 80, -120, {-1, -1, 1});
    Frames(10);
    ASSERT_EQ(blue.rec->Count("Red", true), 1);
    // The blue box's front stays put while it changes shape (push poses are shorter).
    for (auto [size, centre] : {std::pair{40.0f, 0.0f}, std::pair{24.0f, 8.0f}, std::pair{60.0f, -10.0f}}) {
        blue.box->SetSizeAndCenter({35, size, 50}, {0, centre, 0});
        Frames(5);
    }
    EXPECT_EQ(blue.rec->Count("Red", true), 1);
    EXPECT_EQ(blue.rec->Count("Red", false), 0);
    EXPECT_EQ(red.rec->Count("Blue", false), 0);

    // Moving the red bull away by hand opens a gap: the contact ends, and closing it is a new one.
    red.body->SetConstantForce({});
    blue.body->SetConstantForce({});
    // Both forces are off first, so nothing closes the gap during the two frames that must report
    // its end. From 200 apart the faces are 160 apart.
    red.node->SetLocalPosition({0, blue.node->LocalPosition().y + 200, 200});
    Frames(2);
    EXPECT_EQ(blue.rec->Count("Red", false), 1);
    EXPECT_EQ(red.rec->Count("Blue", false), 1);
    // 300 / 50 = 6 units a step closes 160 in about 27 steps, far fewer than the 120 run here.
    blue.body->SetConstantForce({0, 300, 0});
    Frames(120);
    EXPECT_EQ(blue.rec->Count("Red", true), 2);
    EXPECT_EQ(red.rec->Count("Blue", true), 2);
}

TEST_F(Lane, AMirroredNodeFlipsItsColliderCentreAndAZeroSizeLeavesThePhysics) {
    Bull red = AddBull("Red", 100, 50, 0, {-1, -1, 1});
    red.box->SetSizeAndCenter({35, 0.63f * 60, 50}, {0, -2, 0});
    Frames(1);
    Physics::Body* body = red.body->GetBody();
    ASSERT_NE(body, nullptr);
    // The centre was given as -2 on the node. The scale of -1 turns it into +2 on the body, while
    // the size stays positive.
    EXPECT_FLOAT_EQ(body->BoxCentre().y, 2.0f);
    EXPECT_FLOAT_EQ(body->BoxSize().y, 0.63f * 60);

    // Red's box is now centred at 102 and reaches down to 102 - 18.9 = 83.1. Blue's front is at 65
    // + 20 = 85, so they overlap by 1.9.
    Bull blue = AddBull("Blue", 65, 50, 0);
    Frames(2);
    EXPECT_EQ(blue.rec->Count("Red", true), 1);
    // A zero size takes the box off the body but keeps the body, whose pointer is still read
    // below. The other side hears an exit.
    red.box->SetSizeAndCenter({0, 0, 0}, {0, 0, 0});
    Frames(2);
    EXPECT_FALSE(body->HasBox());
    EXPECT_EQ(blue.rec->Count("Red", false), 1);
}

TEST_F(Lane, AStaticColliderStopsABullAndLayersCanIgnoreEachOther) {
    // A collider without a Rigidbody acts as an immovable wall. It stands at z 0 and the bull at
    // 200, yet they meet: depth plays no part in contacts.
    Node* wall = lane->AddChild("Wall");
    wall->SetLocalPosition({0, 100, 0});
    wall->AddComponent<BoxCollider>()->SetSizeAndCenter({100, 20, 1}, {0, 0, 0});
    auto* wallRec = wall->AddComponent<Recorder>();
    Bull blue = AddBull("Blue", 0, 50, 120);
    Frames(120);
    EXPECT_EQ(blue.rec->Count("Wall", true), 1);
    EXPECT_EQ(wallRec->Count("Blue", true), 1);
    // The wall's near face is at 100 - 10 = 90, and the bull's front is 20 ahead of its node, so
    // the node stops near 70.
    EXPECT_NEAR(blue.node->LocalPosition().y, 100 - 10 - 20, 1.0f);

    auto& layers = Physics::CollisionLayers::Instance();
    const int ghosts = layers.DefineLayer("Ghost");
    layers.IgnoreLayerCollision(ghosts, Physics::CollisionLayers::kDefaultLayer);
    EXPECT_TRUE(blue.box->SetLayer("Ghost"));
    // An unknown name is refused and the collider stays on the ghost layer, or the bull would not
    // get through the wall below.
    EXPECT_FALSE(blue.box->SetLayer("NoSuchLayer"));
    Frames(60);
    EXPECT_EQ(blue.rec->Count("Wall", false), 1);
    // 60 steps of 2.4 add 144 to the 70 where it stood, which puts it near 214.
    EXPECT_GT(blue.node->LocalPosition().y, 150.0f);  // straight through
    // The layer table is one shared instance, so the ignored pair would carry over into later
    // tests.
    layers.Reset();
}

TEST_F(Lane, AThrowingListenerEndsOnlyItsOwnCall) {
    struct Thrower : Component, CollisionListener {
        void OnCollisionEnter(Node&) override { throw std::runtime_error("listener failed"); }
    };
    Bull blue = AddBull("Blue", 0, 50, 0);
    Bull red = AddBull("Red", 39, 50, 0);
    // The thrower sits on the same node as a recorder. Its exception must reach the log while both
    // recorders still hear of the contact.
    blue.node->AddComponent<Thrower>();
    Log::StartCapture();
    Frames(2);
    EXPECT_TRUE(Log::CapturedContains("listener failed"));
    EXPECT_EQ(blue.rec->Count("Red", true), 1);
    EXPECT_EQ(red.rec->Count("Blue", true), 1);
}

TEST_F(Lane, ABullBuiltApartFindsItsLaneWhenParentedAndFollowsAMoveToAnother) {
    Node* other = world.CreateNode("Lane2");
    other->AddComponent<PhysicsWorld>();
    Bull wall = AddBull("Wall", 100, 1000, 0);
    Node* loose = world.CreateNode("Loose");
    auto* rb = loose->AddComponent<Rigidbody>();
    rb->SetMass(50);
    rb->SetConstantForce({0, 120, 0});
    loose->AddComponent<BoxCollider>()->SetSizeAndCenter({35, 40, 1}, {0, 0, 0});
    auto* rec = loose->AddComponent<Recorder>();
    // No lane above the node yet, so there is no world to make a body in.
    EXPECT_EQ(rb->GetBody(), nullptr);

    Log::StartCapture();
    loose->SetParent(other);
    Frames(1);
    ASSERT_NE(rb->GetBody(), nullptr);
    EXPECT_EQ(rb->GetPhysicsWorld(), other->GetComponent<PhysicsWorld>());
    EXPECT_NEAR(loose->LocalPosition().y, 2.4f, 1e-3f);
    Frames(60);
    EXPECT_TRUE(rec->log.empty());  // nothing else in that lane

    loose->SetParent(lane);
    // Set after the new parent, so that 30 is a position in the new lane. The front is then at 50
    // and the wall's face at 80, a gap of 30 that 2.4 a step closes in 13 steps.
    loose->SetLocalPosition({0, 30, 0});
    Frames(20);
    EXPECT_EQ(rb->GetPhysicsWorld(), lane->GetComponent<PhysicsWorld>());
    EXPECT_EQ(rec->Count("Wall", true), 1);
    EXPECT_EQ(wall.rec->Count("Loose", true), 1);
    EXPECT_FALSE(Log::CapturedContains("has no PhysicsWorld"));
}

// Physics runs in fixed steps, so a frame at 30 fps has to run two of them and many a frame at 144
// fps runs none. Positions and contact steps must come out the same regardless.
TEST(LaneFrameRate, TheSameInputsGiveTheSameMotionAtAnyFrameRate) {
    struct Run {
        std::vector<float> blue;
        std::vector<float> red;
        std::vector<Recorder::Entry> contacts;
    };
    auto run = [](float fps) {
        World world;
        world.AddSystem<PhysicsSystem>();
        Node* lane = world.CreateNode("Lane");
        lane->AddComponent<PhysicsWorld>();
        auto bull = [&](const char* name, float y, float mass, float force) {
            Node* n = lane->AddChild(name);
            n->SetLocalPosition({0, y, 0});
            auto* rb = n->AddComponent<Rigidbody>();
            rb->SetMass(mass);
            rb->SetConstantForce({0, force, 0});
            n->AddComponent<BoxCollider>()->SetSizeAndCenter({35, 50, 50}, {0, 0, 0});
            return n->AddComponent<Recorder>();
        };
        Recorder* blue = bull("Blue", -300, 40, 160);
        Recorder* red = bull("Red", 300, 90, -110);
        // Three seconds of frames, plus a frame's slack so every run reaches 180 steps.
        const int frames = static_cast<int>(3.0f * fps) + 1;
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0f / fps);
        }
        Run r{blue->track, red->track, blue->log};
        // Cuts each track to the same 180 steps. A run that fell short would be filled up with
        // zeros and fail the comparison.
        r.blue.resize(180);
        r.red.resize(180);
        std::erase_if(r.contacts, [](const Recorder::Entry& e) { return e.step > 180; });
        return r;
    };
    const Run at60 = run(60.0f);
    ASSERT_EQ(at60.contacts.size(), 1u);  // they do meet within the three seconds
    for (float fps : {30.0f, 144.0f}) {
        const Run other = run(fps);
        // Exact equality of floats on purpose: the same steps on the same inputs must give the
        // same bits, not just close values.
        EXPECT_EQ(other.blue, at60.blue) << fps;
        EXPECT_EQ(other.red, at60.red) << fps;
        EXPECT_EQ(other.contacts, at60.contacts) << fps;
    }
}

}  // namespace
}  // namespace Platform
