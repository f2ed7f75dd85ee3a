#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace Platform {

namespace Physics {
class Body;
}
class BoxCollider;
class PhysicsWorld;

// A dynamic body for its node, in the nearest PhysicsWorld above it (a lane). Set up as the
// lane's bulls need it: rotation fixed, held on the lane's axis (x does not move by itself), its
// lane-axis velocity cleared before every fixed step, and a constant force applied at every step,
// so a free body moves force / mass lane units per 60 Hz step (PhysicsUnits.h). Values given as
// Vec3 follow the node's axes; the depth axis z plays no part in the lane physics.
class Rigidbody : public Component {
public:
    float Mass() const { return mass_; }
    // Non-positive masses are ignored.
    void SetMass(float mass);

    // Lane units per second.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);

    // The constant force applied at every fixed step, in lane force units.
    Vec3 ConstantForce() const { return force_; }
    void SetConstantForce(Vec3 force);

    bool HeldOnLaneAxis() const { return lockX_; }
    void SetHeldOnLaneAxis(bool held);
    bool ClearsLaneVelocity() const { return clearLaneVelocity_; }
    void SetClearsLaneVelocity(bool clear);

    // Position in the world's lane space (the node's local position for a lane's direct child).
    Vec2 Position() const;

    // nullptr while the component is disabled or has no world.
    Physics::Body* GetBody() const { return body_; }
    PhysicsWorld* GetPhysicsWorld() const { return world_.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A node built apart and then put under a lane (or moved to another lane) finds its world here,
    // before the step. Asleep while the body is in the world its node was attached under; a new
    // parent for the node, or the body's loss, wakes it.
    void FixedUpdate(float dt) override;
    void OnParentChanged() override;

private:
    friend class PhysicsWorld;
    friend class BoxCollider;

    void Attach(bool warn);
    void SleepWhenSettled();
    void ApplySettings();
    // Called by the world the body is in.
    void BeforeStep(const PhysicsWorld& world);
    void AfterStep(const PhysicsWorld& world);
    void Release();

    Ref<PhysicsWorld> world_;
    Physics::Body* body_ = nullptr;
    float mass_ = 1.0f;
    Vec3 force_;
    Vec3 velocity_;  // kept while there is no body
    bool lockX_ = true;
    bool clearLaneVelocity_ = true;
    Vec2 written_;  // the position last written to the node
    const Node* attachedParent_ = nullptr;
    BoxCollider* collider_ = nullptr;  // the box on this body, if any
};

}  // namespace Platform
