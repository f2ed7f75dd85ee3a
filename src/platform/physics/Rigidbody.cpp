/*
 * Gives a node a dynamic body in the nearest PhysicsWorld above and keeps the two in step.
 * Settings are stored here and also passed to the body while there is one, so they can be made
 * before attaching and survive a change of lane. Attach creates the body and pulls the node's
 * BoxCollider onto it; Release undoes this and saves the velocity. Around each space step the
 * world calls BeforeStep, which carries hand-made moves to the body, and AfterStep, which writes
 * the body's position to the node. FixedUpdate handles late attaching and new parents, and sleeps
 * in between.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"

namespace Platform {

void Rigidbody::SetMass(float mass) {
    // The negated test also catches NaN, for which every comparison is false; isfinite then
    // rejects infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warn("physics: {} ignores mass {}", Name(), mass);
        return;
    }
    mass_ = mass;
    if (body_ != nullptr) {
        body_->SetMass(mass);
    }
}

Vec3 Rigidbody::Velocity() const {
    if (body_ != nullptr) {
        const Vec2 v = body_->Velocity();
        // The body has no z, so that part comes from the stored value.
        return {v.x, v.y, velocity_.z};
    }
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (body_ != nullptr) {
        // On a held body the x part is dropped, while velocity_ keeps what was asked for.
        body_->SetVelocity({lockX_ ? 0.0f : velocity.x, velocity.y});
    }
}

void Rigidbody::SetConstantForce(Vec3 force) {
    force_ = force;
    if (body_ != nullptr) {
        body_->SetConstantForce(force.XY());
    }
}

void Rigidbody::SetHeldOnLaneAxis(bool held) {
    lockX_ = held;
    if (body_ != nullptr) {
        body_->SetLockX(held);
    }
}

void Rigidbody::SetClearsLaneVelocity(bool clear) {
    clearLaneVelocity_ = clear;
    if (body_ != nullptr) {
        body_->SetClearsLaneVelocity(clear);
    }
}

Vec2 Rigidbody::Position() const {
    if (body_ != nullptr) {
        return body_->Position();
    }
    PhysicsWorld* world = world_.Get();
    return world != nullptr ? world->ToSpace(*GetNode()) : GetNode()->LocalPosition().XY();
}

void Rigidbody::OnEnable() {
    Attach(false);
}

void Rigidbody::FixedUpdate(float /*dt*/) {
    if (body_ != nullptr && GetNode()->Parent() != attachedParent_) {
        PhysicsWorld* now = GetNode()->GetComponentInParent<PhysicsWorld>();
        // A new parent inside the same lane needs no new body; only the remembered parent changes.
        if (now == world_.Get()) {
            attachedParent_ = GetNode()->Parent();
        } else {
            Release();  // moved to another lane
        }
    }
    // Also reached right after the Release above, so a node moved to another lane gets its new
    // body in the same call.
    if (body_ == nullptr) {
        Attach(true);
    }
    SleepWhenSettled();
}

void Rigidbody::OnParentChanged() {
    SleepWhenSettled();
}

void Rigidbody::SleepWhenSettled() {
    if (body_ != nullptr && GetNode()->Parent() == attachedParent_) {
        SleepFrameHook(kFixedUpdateHook);
    } else {
        WakeFrameHook(kFixedUpdateHook);
    }
}

void Rigidbody::Attach(bool warn) {
    PhysicsWorld* world = GetNode()->GetComponentInParent<PhysicsWorld>();
    if (world == nullptr || !world->IsActiveAndEnabled()) {
        if (warn) {
            Log::WarnOnce(
                "physics-no-world:" + GetNode()->Path(),
                "physics: " + GetNode()->Path() + " has no PhysicsWorld above it; its body does not move");
        }
        SleepWhenSettled();
        return;
    }
    world_ = world;
    attachedParent_ = GetNode()->Parent();
    // Set to the starting position so that the first BeforeStep does not take the spawn for a move
    // by hand.
    written_ = world->ToSpace(*GetNode());
    body_ = &world->GetSpace().CreateBody(Physics::BodyType::Dynamic, written_);
    body_->SetUserData(reinterpret_cast<std::uintptr_t>(GetNode()));
    ApplySettings();
    world->Register(*this);
    // The node's collider puts its box on this body (moving off a static body it made alone).
    if (auto* collider = GetNode()->GetComponent<BoxCollider>();
        collider != nullptr && collider->IsActiveAndEnabled()) {
        // Bind returns at once for a collider that is already bound, so the old binding has to go
        // first. Both calls come after body_ is set, because Bind looks for the Rigidbody's body
        // before it considers a static one.
        collider->Unbind();
        collider->Bind(false);
    }
    SleepWhenSettled();
}

// Replays everything stored while there was no body; body_ must not be null here.
void Rigidbody::ApplySettings() {
    body_->SetMass(mass_);
    body_->SetLockX(lockX_);
    body_->SetClearsLaneVelocity(clearLaneVelocity_);
    body_->SetConstantForce(force_.XY());
    body_->SetVelocity({lockX_ ? 0.0f : velocity_.x, velocity_.y});
}

void Rigidbody::OnDisable() {
    auto* collider = GetNode()->GetComponent<BoxCollider>();
    // Read before Release, which clears bound_ on a collider attached to this body.
    const bool rebind = collider != nullptr && collider->bound_ && !collider->IsDestroying();
    Release();
    // Left alone, the collider becomes a static box again.
    if (rebind && collider->IsActiveAndEnabled()) {
        collider->Bind(false);
    }
}

void Rigidbody::Release() {
    PhysicsWorld* world = world_.Get();
    if (body_ != nullptr && world != nullptr) {
        if (collider_ != nullptr) {
            // Cleared by hand instead of through Unbind, which would first take the box off a body
            // that is about to be destroyed.
            collider_->bound_ = false;  // its box goes with this body
            collider_->world_.Reset();
            collider_->SleepWhenSettled();
            collider_ = nullptr;
        }
        // Must be read before DestroyBody. ApplySettings gives it to the next body, so a node that
        // changes lanes keeps its speed.
        const Vec2 v = body_->Velocity();
        velocity_ = {v.x, v.y, velocity_.z};
        world->Unregister(*this);
        world->GetSpace().DestroyBody(*body_);
    }
    // Dropped even when the world is already gone and there is no space left to destroy it in.
    body_ = nullptr;
    world_.Reset();
    SleepWhenSettled();
}

void Rigidbody::BeforeStep(const PhysicsWorld& world) {
    Node& node = *GetNode();
    // Moved by hand since the last step (a spawn, a reset): the body jumps there.
    const Vec2 p = world.ToSpace(node);
    // written_ is where the last step left the node. If that was y = 12.4 and a script then sets
    // 0, the gap is far above 0.001 and the body jumps; smaller gaps count as rounding from the
    // trip through node transforms.
    if (std::fabs(p.x - written_.x) > 1e-3f || std::fabs(p.y - written_.y) > 1e-3f) {
        body_->SetPosition(p);
        written_ = p;
    }
    if (collider_ != nullptr) {
        // The world's own list holds only static colliders, so a box on this body learns of a new
        // scale through this call.
        collider_->BeforeStep(world);
    }
}

void Rigidbody::AfterStep(const PhysicsWorld& world) {
    // Recorded along with the write to the node, so the next BeforeStep does not mistake the
    // body's own motion for a move by hand.
    written_ = body_->Position();
    world.FromSpace(*GetNode(), written_);
}

}  // namespace Platform
