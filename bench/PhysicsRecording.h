/*
 * Turns a running match's physics into a flat list of operations, then plays that list into plain
 * b2Worlds. After each fixed step PhysicsRecorder takes a StateOf every body, compares it with the
 * one it kept from the step before, and appends the differences to a PhysicsRecording. BarePhysics
 * applies the same operations in order. Lanes and bodies are named by the integers the recorder
 * hands out, so the replay needs no game object. Both classes hold the recording by reference: it
 * must outlive them, and it must be complete before BarePhysics is built, which makes its worlds
 * from the lane count.
 */
#pragma once

// The lanes' physics of a run, recorded at every fixed step and replayed into bare Box2D worlds:
// the floor of what a match's physics costs. Header-only: the floor benchmarks include it.
//
// The recorder is a System added after the PhysicsSystem, so it looks at the bodies right after
// each step, through the physics' own read-only views: the bodies that appeared, went or changed
// (mass, force, box, collision layer, locks, enabled) since the previous step, then which lanes
// stepped with bodies in them. The replay makes the same calls the game's bodies make around a
// Box2D step (velocity clearing, x lock, constant force) and nothing else.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Space.h"
#include "platform/scene/System.h"
#include "platform/scene/World.h"

namespace Bench {

// One body as Box2D sees it, in metres and newtons.
struct BodyState {
    Platform::Physics::BodyType type = Platform::Physics::BodyType::Dynamic;
    b2Vec2 position{0.0f, 0.0f};
    float mass = 1.0f;
    b2Vec2 force{0.0f, 0.0f};
    bool hasBox = false;
    b2Vec2 halfExtent{0.0f, 0.0f};
    b2Vec2 centre{0.0f, 0.0f};
    // These two defaults match Box2D's own filter defaults: category 1, colliding with everything.
    std::uint16_t category = 1;
    std::uint16_t mask = 0xFFFF;
    bool lockX = false;
    bool clearLane = false;
    bool enabled = true;

    // What the replay must change on an existing body (position moves by itself).
    bool SameSettings(const BodyState& o) const {
        // Floats are compared exactly: an unchanged setting goes through the same arithmetic each
        // step and gives the same value. A field added to BodyState must be added here too, or a
        // change in it alone is never recorded.
        return type == o.type && mass == o.mass && force.x == o.force.x && force.y == o.force.y &&
               hasBox == o.hasBox && halfExtent.x == o.halfExtent.x && halfExtent.y == o.halfExtent.y &&
               centre.x == o.centre.x && centre.y == o.centre.y && category == o.category && mask == o.mask &&
               lockX == o.lockX && clearLane == o.clearLane && enabled == o.enabled;
    }
};

inline BodyState StateOf(const Platform::Physics::Body& body) {
    using namespace Platform::Physics;
    BodyState s;
    s.type = body.Type();
    const Platform::Vec2 p = body.Position();
    s.position = {p.x * kMetresPerUnit, p.y * kMetresPerUnit};
    s.mass = body.Mass();
    s.force = {body.ConstantForce().x * kNewtonsPerForceUnit, body.ConstantForce().y * kNewtonsPerForceUnit};
    s.hasBox = body.HasBox();
    // The game shrinks each box by Box2D's polygon skin, so contact starts where the boxes meet.
    auto core = [](float size) {
        // The lower limit keeps a tiny or zero box a valid polygon, and a negative size counts by
        // its magnitude. With Box2D's usual 0.01 radius and 0.005 slop, a 1 m side gives 0.5 -
        // 0.01 = 0.49, while a 0.02 m side would give 0 and gets 0.005.
        return std::max(std::fabs(size) * 0.5f * kMetresPerUnit - b2_polygonRadius, b2_linearSlop);
    };
    s.halfExtent = {core(body.BoxSize().x), core(body.BoxSize().y)};
    s.centre = {body.BoxCentre().x * kMetresPerUnit, body.BoxCentre().y * kMetresPerUnit};
    s.category = CollisionLayers::Instance().CategoryBits(body.Layer());
    s.mask = CollisionLayers::Instance().MaskBits(body.Layer());
    s.lockX = body.LockX();
    s.clearLane = body.ClearsLaneVelocity();
    s.enabled = body.Enabled();
    return s;
}

// One entry of the recording. Only Create and Change carry a filled state; Destroy needs just the
// lane and body, and Step just the lane.
struct PhysicsOp {
    enum class Kind { Create, Destroy, Change, Step } kind;
    int lane = 0;
    int body = 0;
    BodyState state;
};

// Every fixed step's operations, in order.
struct PhysicsRecording {
    std::vector<PhysicsOp> ops;
    // Also the index the next new lane will get, so lane indices run from 0 without gaps.
    int lanes = 0;
    int velocityIterations = 4;
    int positionIterations = 3;
    std::int64_t steps = 0;  // lane steps with bodies, as Box2D took them
    // The highest total over all lanes together at one fixed step, not the highest in one lane.
    std::int64_t maxBodies = 0;
};

class PhysicsRecorder final : public Platform::System {
public:
    explicit PhysicsRecorder(PhysicsRecording& out) : out_(out) {}

    // For each lane the order written is creations and changes, then removals, then the step, so
    // the replay has the bodies up to date before it steps them. Without a physics system nothing
    // is recorded.
    void FixedStep(Platform::World& world, float /*dt*/) override {
        auto* physics = world.GetSystem<Platform::PhysicsSystem>();
        if (physics == nullptr) {
            return;
        }
        std::int64_t bodies = 0;
        for (Platform::PhysicsWorld* pw : physics->Worlds()) {
            Platform::Physics::Space& space = pw->GetSpace();
            // The -1 differs from a real step count, so a lane that already holds bodies gets a
            // Step operation the first time it is seen.
            auto [it, fresh] = lanes_.try_emplace(&space, Lane{out_.lanes, -1, {}});
            if (fresh) {
                ++out_.lanes;
                out_.velocityIterations = space.VelocityIterations();
                out_.positionIterations = space.PositionIterations();
            }
            Lane& lane = it->second;
            std::map<const Platform::Physics::Body*, Known> now;
            for (const auto& body : space.Bodies()) {
                const BodyState state = StateOf(*body);
                auto was = lane.bodies.find(body.get());
                if (was == lane.bodies.end()) {
                    // The id is read here and advanced in the next statement, so both must stay in
                    // this order. Ids are shared by all lanes and not reused.
                    now[body.get()] = Known{next_, state};
                    out_.ops.push_back({PhysicsOp::Kind::Create, lane.index, next_++, state});
                } else {
                    if (!was->second.state.SameSettings(state)) {
                        out_.ops.push_back({PhysicsOp::Kind::Change, lane.index, was->second.id, state});
                    }
                    now[body.get()] = Known{was->second.id, state};
                    // Bodies still present are taken out of the old map, so whatever is left after
                    // this loop has gone from the space.
                    lane.bodies.erase(was);
                }
            }
            for (const auto& [body, gone] : lane.bodies) {
                out_.ops.push_back({PhysicsOp::Kind::Destroy, lane.index, gone.id, {}});
            }
            lane.bodies = std::move(now);
            bodies += static_cast<std::int64_t>(space.BodyCount());
            // An unchanged count means the lane did not step this time. Lanes without bodies are
            // left out because StepAll and the recorded step total skip them as well.
            if (space.StepCount() != lane.steps && space.BodyCount() > 0) {
                out_.ops.push_back({PhysicsOp::Kind::Step, lane.index, 0, {}});
                ++out_.steps;
            }
            // Updated even for an empty lane, so the next comparison is with the latest count.
            lane.steps = space.StepCount();
        }
        out_.maxBodies = std::max(out_.maxBodies, bodies);
    }

private:
    struct Known {
        int id;
        BodyState state;
    };
    struct Lane {
        int index;
        std::int64_t steps;
        // The pointers serve only as keys and are not followed, since a body may be gone by the
        // next look.
        std::map<const Platform::Physics::Body*, Known> bodies;
    };
    PhysicsRecording& out_;
    std::map<const Platform::Physics::Space*, Lane> lanes_;
    int next_ = 0;
};

// The recording played into bare Box2D worlds, one per lane: the bodies' calls around each step
// exactly as the game's bodies make them, nothing else.
class BarePhysics {
public:
    // Gravity is zero because the only outside pushes are the recorded constant forces. With
    // sleeping off, bodies at rest against each other are still solved, and their cost stays in
    // the measurement.
    explicit BarePhysics(const PhysicsRecording& recording) : recording_(recording) {
        for (int i = 0; i < recording.lanes; ++i) {
            auto world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
            world->SetAllowSleeping(false);
            world->SetContinuousPhysics(false);
            lanes_.push_back(Lane{std::move(world), {}});
        }
    }

    // Plays ops [from, to) of the recording.
    void Play(std::size_t from, std::size_t to) {
        // The worlds keep their state between calls, so ranges must be played in order from 0: a
        // Change or Destroy finds only bodies whose Create has already been played.
        for (std::size_t i = from; i < to; ++i) {
            Apply(recording_.ops[i]);
        }
    }
    void PlayAll() { Play(0, recording_.ops.size()); }

    // One step of every lane that has bodies (what a frame of the crowded match steps).
    void StepAll() {
        for (Lane& lane : lanes_) {
            if (!lane.bodies.empty()) {
                Step(lane);
            }
        }
    }

private:
    // The b2World owns the body. The state is what was last applied, and lockedX is the x that
    // Step puts the body back to while lockX is set.
    struct Held {
        b2Body* body;
        BodyState state;
        float lockedX;
    };
    struct Lane {
        std::unique_ptr<b2World> world;
        std::map<int, Held> bodies;
    };

    // Brings a body from held.state to s, touching only the fixture parts that differ. The old
    // state must stay in place until the last line, because the box and lock checks compare
    // against it.
    static void ApplySettings(Held& held, const BodyState& s) {
        b2Body* b = held.body;
        // Box2D copies the shape into the fixture, so a new size or centre needs a new fixture;
        // the next block makes it if there is still a box.
        if (b->GetFixtureList() != nullptr &&
            (!s.hasBox || s.halfExtent.x != held.state.halfExtent.x ||
             s.halfExtent.y != held.state.halfExtent.y || s.centre.x != held.state.centre.x ||
             s.centre.y != held.state.centre.y)) {
            b->DestroyFixture(b->GetFixtureList());
        }
        if (s.hasBox && b->GetFixtureList() == nullptr) {
            b2PolygonShape polygon;
            polygon.SetAsBox(s.halfExtent.x, s.halfExtent.y, s.centre, 0.0f);
            b2FixtureDef def;
            def.shape = &polygon;
            // With zero density the box adds no mass of its own; the mass comes from SetMassData
            // below.
            def.density = 0.0f;
            def.friction = 0.0f;
            def.restitution = 0.0f;
            def.filter.categoryBits = s.category;
            def.filter.maskBits = s.mask;
            b->CreateFixture(&def);
        } else if (b2Fixture* f = b->GetFixtureList();
                   f != nullptr &&
                   (f->GetFilterData().categoryBits != s.category || f->GetFilterData().maskBits != s.mask)) {
            b2Filter filter;
            filter.categoryBits = s.category;
            filter.maskBits = s.mask;
            f->SetFilterData(filter);
        }
        // This must follow the fixture work, since destroying a fixture makes Box2D recompute the
        // mass. The centre of mass stays at the body's origin even when the box is offset, and no
        // inertia is needed because rotation is fixed.
        if (s.type == Platform::Physics::BodyType::Dynamic) {
            b2MassData data;
            data.mass = s.mass;
            data.center = b2Vec2(0.0f, 0.0f);
            data.I = 0.0f;
            b->SetMassData(&data);
        }
        if (b->IsEnabled() != s.enabled) {
            b->SetEnabled(s.enabled);
        }
        // The x is taken only when the lock turns on. A later change that leaves it on, such as a
        // new mass, keeps the old x.
        if (s.lockX && !held.state.lockX) {
            held.lockedX = b->GetPosition().x;
        }
        held.state = s;
    }

    void Apply(const PhysicsOp& op) {
        Lane& lane = lanes_[static_cast<std::size_t>(op.lane)];
        switch (op.kind) {
            case PhysicsOp::Kind::Create: {
                b2BodyDef def;
                def.type = op.state.type == Platform::Physics::BodyType::Static      ? b2_staticBody
                           : op.state.type == Platform::Physics::BodyType::Kinematic ? b2_kinematicBody
                                                                                     : b2_dynamicBody;
                def.position = op.state.position;
                def.fixedRotation = true;
                def.allowSleep = false;
                // Starting from default settings, ApplySettings sees the box and the lock as new,
                // so it builds the fixture and locks a locked body at its spawn x.
                Held held{lane.world->CreateBody(&def), BodyState{}, op.state.position.x};
                held.state.hasBox = false;
                ApplySettings(held, op.state);
                lane.bodies[op.body] = held;
                break;
            }
            case PhysicsOp::Kind::Destroy:
                if (auto it = lane.bodies.find(op.body); it != lane.bodies.end()) {
                    lane.world->DestroyBody(it->second.body);
                    lane.bodies.erase(it);
                }
                break;
            case PhysicsOp::Kind::Change:
                if (auto it = lane.bodies.find(op.body); it != lane.bodies.end()) {
                    ApplySettings(it->second, op.state);
                }
                break;
            case PhysicsOp::Kind::Step:
                Step(lane);
                break;
        }
    }

    // Clearing and forces come before the solver, the x correction after it. With y cleared, a
    // free body's speed along the lane comes from this step's force alone: 100 N on 50 kg gives 2
    // m/s² times the step length, with nothing carried over.
    void Step(Lane& lane) {
        for (auto& [id, held] : lane.bodies) {
            const BodyState& s = held.state;
            if (s.type != Platform::Physics::BodyType::Dynamic || !s.enabled) {
                continue;
            }
            b2Vec2 v = held.body->GetLinearVelocity();
            if (s.clearLane) {
                v.y = 0.0f;
            }
            if (s.lockX) {
                v.x = 0.0f;
            }
            held.body->SetLinearVelocity(v);
            if (s.force.x != 0.0f || s.force.y != 0.0f) {
                // Box2D drops applied forces at the end of a step, so a constant force has to be
                // given again each time.
                held.body->ApplyForceToCenter(s.force, true);
            }
        }
        lane.world->Step(1.0f / Platform::Physics::kStepsPerSecond, recording_.velocityIterations,
                         recording_.positionIterations);
        // Contacts can still push a locked body sideways during the solve, so its x and x velocity
        // are put back. Both are tested first, which spares the cost of SetTransform for bodies
        // that did not drift.
        for (auto& [id, held] : lane.bodies) {
            if (!held.state.lockX || held.state.type == Platform::Physics::BodyType::Static) {
                continue;
            }
            const b2Vec2 p = held.body->GetPosition();
            if (p.x != held.lockedX) {
                held.body->SetTransform(b2Vec2(held.lockedX, p.y), 0.0f);
            }
            const b2Vec2 v = held.body->GetLinearVelocity();
            if (v.x != 0.0f) {
                held.body->SetLinearVelocity(b2Vec2(0.0f, v.y));
            }
        }
    }

    const PhysicsRecording& recording_;
    std::vector<Lane> lanes_;
};

}  // namespace Bench
