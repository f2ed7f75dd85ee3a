#pragma once

#include <cstdint>

#include "platform/scene/Math.h"

class b2Body;
class b2Fixture;

namespace Platform::Physics {

class Space;

enum class BodyType { Static, Kinematic, Dynamic };

// One rigid body of a Space, in lane units. Rotation is always fixed (bulls stay upright), sleeping
// is off (a body under a constant force must never doze off between pushes). A body carries at
// most one box; its size and centre change in place, so a contact that still touches goes on.
class Body {
public:
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    BodyType Type() const { return type_; }
    Space& GetSpace() const { return *space_; }

    Vec2 Position() const;
    // Moves the body at once (a teleport, not a motion); with the x lock on, x becomes the new lock.
    void SetPosition(Vec2 position);
    // Lane units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);

    float Mass() const { return mass_; }
    // Non-positive masses are ignored (Box2D needs a positive mass for a dynamic body).
    void SetMass(float mass);

    // Applied at every step, in lane force units (see PhysicsUnits.h).
    Vec2 ConstantForce() const { return force_; }
    void SetConstantForce(Vec2 force) { force_ = force; }

    // Holds the body on the lane's axis: its x never changes by itself.
    bool LockX() const { return lockX_; }
    void SetLockX(bool lock);
    // Clears the lane-axis (y) velocity before every step, so the constant force alone sets how far
    // the body moves in that step.
    bool ClearsLaneVelocity() const { return clearLaneVelocity_; }
    void SetClearsLaneVelocity(bool clear) { clearLaneVelocity_ = clear; }

    // Size and centre in body space. A size with a zero (or negative) side removes the box: the body
    // then touches nothing.
    void SetBox(Vec2 size, Vec2 centre);
    void RemoveBox();
    bool HasBox() const { return fixture_ != nullptr; }
    Vec2 BoxSize() const { return boxSize_; }
    Vec2 BoxCentre() const { return boxCentre_; }

    int Layer() const { return layer_; }
    // Layers outside the table are ignored.
    void SetLayer(int layer);

    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Whatever the owner wants to find again from a contact (the engine keeps its component here).
    std::uintptr_t UserData() const { return userData_; }
    void SetUserData(std::uintptr_t data) { userData_ = data; }

private:
    friend class Space;
    struct Passkey {};

public:
    Body(Passkey, Space& space, b2Body* body, BodyType type);

private:
    void BeforeStep();
    void AfterStep();
    void ApplyFilter();
    void ApplyMass();
    void Resync();

    Space* space_;
    b2Body* body_;
    b2Fixture* fixture_ = nullptr;
    BodyType type_;
    float mass_ = 1.0f;
    Vec2 force_{};
    bool lockX_ = false;
    float lockedX_ = 0.0f;  // metres
    bool clearLaneVelocity_ = false;
    Vec2 boxSize_{};
    Vec2 boxCentre_{};
    int layer_ = 0;
    std::uintptr_t userData_ = 0;
};

}  // namespace Platform::Physics
