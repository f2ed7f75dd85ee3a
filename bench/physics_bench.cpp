// The physics of a busy match: 5 lanes, 8 bulls in each (4 a side, pushed together in chains),
// 40 bodies in all. Measured raw (Box2D spaces alone), as the engine's fixed step (node sync, step,
// contact delivery) and inside a whole headless frame of a 300-node scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Space.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

constexpr int kLanes = 5;
constexpr int kBullsPerSide = 4;
constexpr float kStep = 1.0f / 60.0f;

// Lane-local start of the i-th bull of a side: the chains meet in the middle.
float StartY(bool blue, int i) {
    return blue ? -25.0f - 52.0f * i : 25.0f + 52.0f * i;
}

void BM_LaneSpacesRawStep(benchmark::State& state) {
    std::vector<std::unique_ptr<Physics::Space>> lanes;
    for (int l = 0; l < kLanes; ++l) {
        auto space = std::make_unique<Physics::Space>();
        for (bool blue : {true, false}) {
            for (int i = 0; i < kBullsPerSide; ++i) {
                Physics::Body& b = space->CreateBody(Physics::BodyType::Dynamic, {0, StartY(blue, i)});
                b.SetMass(30.0f + 10.0f * i);
                b.SetLockX(true);
                b.SetClearsLaneVelocity(true);
                b.SetConstantForce({0, blue ? 120.0f : -110.0f});
                b.SetBox({35, 50}, {0, 0});
            }
        }
        lanes.push_back(std::move(space));
    }
    std::vector<Physics::ContactEvent> events;
    events.reserve(64);
    for (auto _ : state) {
        for (auto& space : lanes) {
            space->Step(kStep);
            space->TakeEvents(events);
        }
        benchmark::DoNotOptimize(events.data());
    }
    state.counters["bodies"] = kLanes * 2 * kBullsPerSide;
}
BENCHMARK(BM_LaneSpacesRawStep)->Unit(benchmark::kMicrosecond);

class ContactCounter : public Component, public CollisionListener {
public:
    int contacts = 0;
    void OnCollisionEnter(Node&) override { ++contacts; }
};

// The bulls as the game builds them: lane node with a PhysicsWorld, bull nodes with a body, a box
// and a listener, red ones mirrored.
void BuildLanes(World& world, Node* parent) {
    for (int l = 0; l < kLanes; ++l) {
        Node* lane = parent->AddChild("Lane" + std::to_string(l));
        lane->SetLocalPosition({-280.0f + 140.0f * l, 0, 0});
        lane->AddComponent<PhysicsWorld>();
        for (bool blue : {true, false}) {
            for (int i = 0; i < kBullsPerSide; ++i) {
                Node* bull = lane->AddChild(std::string(blue ? "Blue" : "Red") + std::to_string(i));
                bull->SetLocalPosition({0, StartY(blue, i), 200});
                bull->SetLocalScale(blue ? Vec3{1, 1, 1} : Vec3{-1, -1, 1});
                auto* rb = bull->AddComponent<Rigidbody>();
                rb->SetMass(30.0f + 10.0f * i);
                rb->SetConstantForce({0, blue ? 120.0f : -110.0f, 0});
                bull->AddComponent<BoxCollider>()->SetSizeAndCenter({35, 50, 50}, {0, 5, 0});
                bull->AddComponent<ContactCounter>();
            }
        }
    }
    (void)world;
}

void BM_PhysicsSystemFixedStep(benchmark::State& state) {
    World world;
    auto& physics = world.AddSystem<PhysicsSystem>();
    BuildLanes(world, world.CreateNode("Field"));
    for (int i = 0; i < 60; ++i) {
        world.Step(kStep);  // chains formed, first contacts delivered
    }
    for (auto _ : state) {
        physics.FixedStep(world, kStep);
        physics.AfterFixedStep(world, kStep);
    }
    state.counters["worlds"] = static_cast<double>(physics.WorldCount());
}
BENCHMARK(BM_PhysicsSystemFixedStep)->Unit(benchmark::kMicrosecond);

// A component on every other node, doing a little work every frame.
class Idle : public Component {
protected:
    void Update(float dt) override { t_ += dt; }

private:
    float t_ = 0.0f;
};

void BM_HeadlessFrame300NodesAnd40Bodies(benchmark::State& state) {
    World world;
    world.AddSystem<PhysicsSystem>();
    Node* field = world.CreateNode("Field");
    BuildLanes(world, field);
    int nodes = 1 + kLanes * (1 + 2 * kBullsPerSide);
    // Each bull's skeleton and effect nodes, then the HUD, up to 300 nodes.
    for (Node* lane : field->Children()) {
        for (Node* bull : lane->Children()) {
            bull->AddChild("Skeleton")->AddComponent<Idle>();
            bull->AddChild("Fx")->AddComponent<Idle>();
            nodes += 2;
        }
    }
    Node* hud = world.CreateNode("HUD");
    ++nodes;
    for (int i = 0; nodes < 300; ++i, ++nodes) {
        hud->AddChild("Widget" + std::to_string(i))->AddComponent<Idle>();
    }
    for (int i = 0; i < 60; ++i) {
        world.Step(kStep);
    }
    for (auto _ : state) {
        world.Step(kStep);
    }
    state.counters["nodes"] = nodes;
    state.counters["bodies"] = kLanes * 2 * kBullsPerSide;
}
BENCHMARK(BM_HeadlessFrame300NodesAnd40Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
