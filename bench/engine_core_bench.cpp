// One headless frame of the engine core over a match-sized tree: 300 nodes, each with a component
// that updates every frame, plus the timers, routines and tweens a match keeps running, and the
// match's 40 bull bodies pushing in five lane physics worlds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// Moves its node a little every frame and every fixed step, like a bull or a sliding widget.
class Mover : public Component {
protected:
    void FixedUpdate(float dt) override { velocity_ += dt; }
    void Update(float dt) override {
        Vec3 p = GetNode()->LocalPosition();
        p.y += velocity_ * dt;
        if (p.y > 600.0f) {
            p.y = -600.0f;
        }
        GetNode()->SetLocalPosition(p);
    }

private:
    float velocity_ = 10.0f;
};

// A clock and a count-down, as the match controller and the sides keep them.
class Ticker : public Component {
public:
    int ticks = 0;

protected:
    void Awake() override {
        InvokeRepeating("Tick", 1.0f, 1.0f, [this] { ++ticks; });
        StartRoutine(Pulse());
    }

private:
    Routine Pulse() {
        for (;;) {
            co_await WaitForSeconds{0.5f};
            ++ticks;
            co_await NextFrame{};
        }
    }
};

// 5 lanes x 19 bulls with 2 parts each, a HUD of widgets and 10 tickers: 300 nodes with components.
// With bodies, each lane is a physics world and 8 of its bulls are bodies, 4 a side, pushing.
void BuildMatchSizedScene(World& world, bool withBodies) {
    Node* field = world.CreateNode("Field");
    int nodes = 1;
    for (int lane = 0; lane < 5; ++lane) {
        Node* laneNode = field->AddChild("Lane" + std::to_string(lane));
        laneNode->SetLocalPosition({static_cast<float>(lane * 140 - 280), 0, 0});
        if (withBodies) {
            laneNode->AddComponent<PhysicsWorld>();
        } else {
            laneNode->AddComponent<Mover>();
        }
        ++nodes;
        for (int bull = 0; bull < 19; ++bull) {
            Node* b = laneNode->AddChild("Bull");
            b->SetLocalPosition({0, static_cast<float>(bull * 60 - 600), 0});
            if (withBodies && bull < 8) {
                const bool blue = bull < 4;
                auto* body = b->AddComponent<Rigidbody>();
                body->SetMass(50.0f + 10.0f * static_cast<float>(bull % 4));
                body->SetConstantForce({0, blue ? 120.0f : -110.0f, 0});
                b->AddComponent<Platform::BoxCollider>()->SetSize({35, 60, 1});
                b->SetLocalPosition({0,
                                     blue ? -300.0f + 70.0f * static_cast<float>(bull)
                                          : 300.0f - 70.0f * static_cast<float>(bull - 4),
                                     0});
            } else {
                b->AddComponent<Mover>();
            }
            Node* body = b->AddChild("Body");
            body->AddComponent<Mover>();
            body->AddChild("Horns")->AddComponent<Mover>();
            nodes += 3;
        }
    }
    Node* hud = world.CreateNode("HUD");
    ++nodes;
    for (int i = 0; nodes < 290; ++i, ++nodes) {
        Node* w = hud->AddChild("Widget" + std::to_string(i));
        w->AddComponent<Mover>();
        auto& tween = TweenAlpha::Begin(*w, 1.0f, 0.2f);
        tween.style = Tweener::Style::PingPong;
        if (i % 4 == 0) {
            auto& move = TweenPosition::Begin(*w, 0.7f, {10, 10, 0});
            move.style = Tweener::Style::Loop;
        }
    }
    for (; nodes < 300; ++nodes) {
        world.CreateNode("Ticker")->AddComponent<Ticker>();
    }
}

void BM_HeadlessFrame300Nodes(benchmark::State& state) {
    World world;
    const bool withBodies = state.range(0) != 0;
    if (withBodies) {
        world.AddSystem<PhysicsSystem>();
    }
    BuildMatchSizedScene(world, withBodies);
    // Past the first frames (Starts, first timers).
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    int nodes = 0;
    auto count = [&nodes](auto& self, const Node& n) -> void {
        ++nodes;
        for (std::size_t i = 0; i < n.ChildCount(); ++i) {
            self(self, *n.Child(i));
        }
    };
    for (Node* root : world.RootNodes()) {
        count(count, *root);
    }
    state.counters["nodes"] = nodes;
}
// Argument: 0 = components only, 1 = with the 40 bodies.
BENCHMARK(BM_HeadlessFrame300Nodes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DestroyAndRebuildBull(benchmark::State& state) {
    World world;
    BuildMatchSizedScene(world, false);
    Node* lane = world.Find("Lane0");
    for (auto _ : state) {
        Node* b = lane->AddChild("Spawned");
        b->AddComponent<Mover>();
        b->AddChild("Body")->AddComponent<Mover>();
        world.Step(1.0f / 60.0f);
        b->Destroy();
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_DestroyAndRebuildBull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
