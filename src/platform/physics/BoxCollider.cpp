/*
 * Puts a node's box on a physics body, either the one its Rigidbody owns or a static body made
 * here in the nearest PhysicsWorld above. Bind picks the body, Apply writes the scaled box and the
 * layer to it, and Unbind takes them back. Before each step the world calls BeforeStep, directly
 * for static boxes and through the Rigidbody for the others, so that moves and new scales reach
 * the body. FixedUpdate retries a missing binding and notices a new parent, then sleeps once
 * nothing is left to do. Rigidbody also changes bound_ and world_ here when it gives up its body.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"

namespace Platform {

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    Apply();
}

void BoxCollider::SetCenter(Vec3 center) {
    center_ = center;
    Apply();
}

// One Apply for both values, so the body never takes the new size with the old centre in between.
void BoxCollider::SetSizeAndCenter(Vec3 size, Vec3 center) {
    size_ = size;
    center_ = center;
    Apply();
}

void BoxCollider::SetLayer(int layer) {
    if (!Physics::CollisionLayers::IsValidLayer(layer)) {
        Log::Warn("physics: {} ignores collision layer {}", Name(), layer);
        return;
    }
    // Kept even while unbound; the Apply inside Bind hands it to the body later.
    layer_ = layer;
    if (Physics::Body* body = TargetBody()) {
        body->SetLayer(layer_);
    }
}

bool BoxCollider::SetLayer(std::string_view name) {
    const int layer = Physics::CollisionLayers::Instance().NameToLayer(name);
    if (layer < 0) {
        Log::Warn("physics: {} ignores unknown collision layer \"{}\"", Name(), name);
        return false;
    }
    SetLayer(layer);
    return true;
}

// While bound, a null staticBody_ means the box sits on the Rigidbody's body. While unbound the
// result is null, so the setters just store their values.
Physics::Body* BoxCollider::TargetBody() const {
    if (!bound_) {
        return nullptr;
    }
    if (staticBody_ != nullptr) {
        return staticBody_;
    }
    auto* rb = GetNode()->GetComponent<Rigidbody>();
    return rb != nullptr ? rb->GetBody() : nullptr;
}

void BoxCollider::OnEnable() {
    Bind(false);
}

void BoxCollider::FixedUpdate(float /*dt*/) {
    if (bound_ && staticBody_ != nullptr && GetNode()->Parent() != boundParent_) {
        // A new parent under the same world keeps the body and its contacts. Under another world
        // the box unbinds, and the Bind below can give it a body there in the same call.
        if (GetNode()->GetComponentInParent<PhysicsWorld>() == world_.Get()) {
            boundParent_ = GetNode()->Parent();
        } else {
            Unbind();
        }
    }
    // A node with a Rigidbody is left out, because Rigidbody::Attach binds the collider itself
    // once it has a body.
    if (!bound_ && GetNode()->GetComponent<Rigidbody>() == nullptr) {
        Bind(true);
    }
    SleepWhenSettled();
}

void BoxCollider::OnParentChanged() {
    SleepWhenSettled();
}

void BoxCollider::SleepWhenSettled() {
    if (bound_ && (staticBody_ == nullptr || GetNode()->Parent() == boundParent_)) {
        SleepFrameHook(kFixedUpdateHook);
    } else {
        WakeFrameHook(kFixedUpdateHook);
    }
}

void BoxCollider::OnDisable() {
    Unbind();
}

void BoxCollider::Bind(bool warn) {
    if (bound_) {
        return;
    }
    auto* rb = GetNode()->GetComponent<Rigidbody>();
    if (rb != nullptr && rb->GetBody() != nullptr) {
        world_ = rb->GetPhysicsWorld();
        // The back link lets the Rigidbody forward BeforeStep to this box and clear the binding
        // when it releases its body.
        rb->collider_ = this;
        // Must be set before Apply, since TargetBody returns null for an unbound collider and the
        // box would not be written.
        bound_ = true;
        Apply();
        SleepWhenSettled();
        return;
    }
    if (rb != nullptr && rb->IsActiveAndEnabled()) {
        return;  // the Rigidbody has no world; it has said so already
    }
    PhysicsWorld* world = GetNode()->GetComponentInParent<PhysicsWorld>();
    if (world == nullptr || !world->IsActiveAndEnabled()) {
        if (warn) {
            Log::WarnOnce("physics-no-world:" + GetNode()->Path(),
                          "physics: " + GetNode()->Path() +
                              " has no PhysicsWorld above it; its collider touches nothing");
        }
        return;
    }
    world_ = world;
    boundParent_ = GetNode()->Parent();
    // Remembers the position the body was given, so that BeforeStep can tell when the node has
    // moved.
    staticWritten_ = world->ToSpace(*GetNode());
    staticBody_ = &world->GetSpace().CreateBody(Physics::BodyType::Static, staticWritten_);
    staticBody_->SetUserData(reinterpret_cast<std::uintptr_t>(GetNode()));
    world->Register(*this);
    bound_ = true;
    Apply();
    SleepWhenSettled();
}

void BoxCollider::Unbind() {
    if (!bound_) {
        return;
    }
    PhysicsWorld* world = world_.Get();
    if (staticBody_ != nullptr) {
        if (world != nullptr) {
            world->Unregister(*this);
            world->GetSpace().DestroyBody(*staticBody_);
        }
        staticBody_ = nullptr;
    } else if (auto* rb = GetNode()->GetComponent<Rigidbody>(); rb != nullptr && rb->collider_ == this) {
        // The body belongs to the Rigidbody and lives on; only the box is taken off it.
        if (Physics::Body* body = rb->GetBody()) {
            body->RemoveBox();
        }
        rb->collider_ = nullptr;
    }
    bound_ = false;
    world_.Reset();
    SleepWhenSettled();
}

void BoxCollider::Apply() {
    Physics::Body* body = TargetBody();
    PhysicsWorld* world = world_.Get();
    if (body == nullptr || world == nullptr) {
        return;
    }
    appliedScale_ = world->ScaleInSpace(*GetNode());
    // A mirror must not give a negative side, which SetBox would take as no box, but it does flip
    // the centre. Size 40 x 60 with centre (10, 0) at scale (-1.5, 1) becomes 60 x 60 with centre
    // (-15, 0).
    const Vec2 size{std::fabs(size_.x * appliedScale_.x), std::fabs(size_.y * appliedScale_.y)};
    const Vec2 centre{center_.x * appliedScale_.x, center_.y * appliedScale_.y};
    body->SetBox(size, centre);
    body->SetLayer(layer_);
}

void BoxCollider::BeforeStep(const PhysicsWorld& world) {
    if (staticBody_ != nullptr) {
        const Vec2 p = world.ToSpace(*GetNode());
        // Compared with the last position written, not with the last step, so slow drift adds up:
        // at 0.0004 units a step the third step passes 0.001 and moves the body.
        if (std::fabs(p.x - staticWritten_.x) > 1e-3f || std::fabs(p.y - staticWritten_.y) > 1e-3f) {
            staticBody_->SetPosition(p);
            staticWritten_ = p;
        }
    }
    // A node mirrored or resized since: the box follows (in place, like any change of shape).
    const Vec2 scale = world.ScaleInSpace(*GetNode());
    // An exact comparison will do, because appliedScale_ is an unchanged copy of an earlier
    // ScaleInSpace result.
    if (scale.x != appliedScale_.x || scale.y != appliedScale_.y) {
        Apply();
    }
}

}  // namespace Platform
