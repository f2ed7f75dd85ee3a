#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/ContactEvent.h"

class b2World;

namespace Platform::Physics {

// One Box2D world: the physics of one lane. No gravity; bodies in lane units. Contacts that begin
// or end while it steps are collected and handed out after the step, never from inside Box2D.
class Space {
public:
    Space();
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    Body& CreateBody(BodyType type, Vec2 position);
    // Drops the body's pending events too; contacts it still had end silently with it.
    void DestroyBody(Body& body);
    std::size_t BodyCount() const { return bodies_.size(); }
    const std::vector<std::unique_ptr<Body>>& Bodies() const { return bodies_; }

    // One step of dt seconds (the engine always steps 1/60 s).
    void Step(float dt);
    // Box2D's solver passes per step. 4 velocity passes (Box2D suggests 8) cost a third less and
    // move an eight-bull pushing chain within 0.1 % of 8 passes; 3 position passes keep chains from
    // squeezing together (2 visibly do).
    void SetSolverIterations(int velocity, int position);
    int VelocityIterations() const { return velocityIterations_; }
    int PositionIterations() const { return positionIterations_; }
    std::int64_t StepCount() const { return steps_; }

    // Moves the pending events into out (cleared first). The two buffers swap, so after warm-up no
    // step allocates.
    void TakeEvents(std::vector<ContactEvent>& out);
    const std::vector<ContactEvent>& PendingEvents() const { return events_; }

private:
    friend class Body;
    class Listener;

    void RecordContact(Body* a, Body* b, ContactPhase phase);
    void RefilterAll();
    b2World& World() { return *world_; }

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<ContactEvent> events_;
    std::uint64_t layersVersion_ = 0;
    std::int64_t steps_ = 0;
    int velocityIterations_ = 4;
    int positionIterations_ = 3;
};

}  // namespace Platform::Physics
