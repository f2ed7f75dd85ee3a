/*
 * Steps one Box2D space and keeps it in line with the nodes below the world's own node. Enabling
 * joins the PhysicsSystem's list, which then calls Step and, after it, DeliverContacts; disabling
 * leaves the list and detaches every body and static box. Positions pass through ToSpace and
 * FromSpace, whose slower cases for nodes other than direct children are here. Contacts are turned
 * into node references before any listener runs, since listeners may change the scene.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace Platform {

PhysicsWorld::PhysicsWorld() {
    events_.reserve(32);
    deliveries_.reserve(32);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnEnable() {
    if (auto* system = GetWorld().GetSystem<PhysicsSystem>()) {
        system->Add(*this);
        registered_ = true;
    } else {
        Log::WarnOnce("physics-no-system", "physics: no PhysicsSystem in the world; lanes will not move");
    }
}

void PhysicsWorld::OnDisable() {
    if (registered_) {
        if (auto* system = GetWorld().GetSystem<PhysicsSystem>()) {
            system->Remove(*this);
        }
        registered_ = false;
    }
    // Bodies cannot outlive their world: everything attached lets go of it.
    while (!bodies_.empty()) {
        // Release erases its own entry through Unregister, which is what ends the loop. Taking the
        // last one each time avoids iterating over a vector that shrinks. The statics below work
        // the same way through Unbind.
        bodies_.back()->Release();
    }
    while (!statics_.empty()) {
        statics_.back()->Unbind();
    }
    events_.clear();
}

void PhysicsWorld::Register(Rigidbody& body) {
    bodies_.push_back(&body);
}
void PhysicsWorld::Unregister(Rigidbody& body) {
    std::erase(bodies_, &body);
}
void PhysicsWorld::Register(BoxCollider& collider) {
    statics_.push_back(&collider);
}
void PhysicsWorld::Unregister(BoxCollider& collider) {
    std::erase(statics_, &collider);
}

Vec2 PhysicsWorld::ToSpaceFromAfar(const Node& node) const {
    const Node* self = GetNode();
    if (&node == self) {
        return {};
    }
    return self->InverseTransformPoint(node.WorldPosition()).XY();
}

void PhysicsWorld::FromSpaceFromAfar(Node& node, Vec2 position) const {
    const Node* self = GetNode();
    if (&node == self) {
        // The world's own node is the origin of its space, so writing a body's position to it
        // would shift the whole lane.
        return;
    }
    // Physics is flat: the node's depth in lane space is read first and put back with the new x
    // and y.
    const Vec3 inSpace = self->InverseTransformPoint(node.WorldPosition());
    node.SetWorldPosition(self->TransformPoint({position.x, position.y, inSpace.z}));
}

Vec2 PhysicsWorld::ScaleInSpaceFromAfar(const Node& node) const {
    const Node* self = GetNode();
    if (&node == self) {
        return {1.0f, 1.0f};
    }
    const Vec3 mine = self->WorldScale();
    const Vec3 theirs = node.WorldScale();
    // A node at world scale 3 under a lane at world scale 2 gets 1.5. A lane axis of zero gives 0
    // instead of a division by zero, and SetBox then removes the box.
    return {mine.x != 0.0f ? theirs.x / mine.x : 0.0f, mine.y != 0.0f ? theirs.y / mine.y : 0.0f};
}

// The order matters: hand-made moves must reach the bodies before the space steps, because
// AfterStep then overwrites the nodes of Rigidbodies with the bodies' positions.
void PhysicsWorld::Step(float dt) {
    for (BoxCollider* c : statics_) {
        c->BeforeStep(*this);
    }
    for (Rigidbody* b : bodies_) {
        b->BeforeStep(*this);
    }
    space_.Step(dt);
    for (Rigidbody* b : bodies_) {
        b->AfterStep(*this);
    }
}

void PhysicsWorld::DeliverContacts() {
    space_.TakeEvents(events_);
    if (events_.empty()) {
        return;
    }
    // Name the nodes first: a listener may take a body out of the physics while we deliver.
    deliveries_.clear();
    for (const auto& e : events_) {
        auto* a = reinterpret_cast<Node*>(e.a->UserData());
        auto* b = reinterpret_cast<Node*>(e.b->UserData());
        // Bodies without user data have no node to tell, so their contacts are dropped here.
        if (a != nullptr && b != nullptr) {
            deliveries_.push_back(NodePair{Ref<Node>(a), Ref<Node>(b), e.phase});
        }
    }
    for (const NodePair& d : deliveries_) {
        Node* a = d.a.Get();
        Node* b = d.b.Get();
        if (a != nullptr && b != nullptr) {
            Notify(*a, *b, d.phase);
        }
        // The references are read again because the first side's listeners may have destroyed
        // either node.
        a = d.a.Get();
        b = d.b.Get();
        if (a != nullptr && b != nullptr) {
            Notify(*b, *a, d.phase);
        }
    }
    deliveries_.clear();
}

void PhysicsWorld::Notify(Node& self, Node& other, Physics::ContactPhase phase) {
    // By index: a listener may add components to its node.
    for (std::size_t i = 0; i < self.ComponentCount(); ++i) {
        Component* c = self.ComponentAt(i);
        // CollisionListener is not derived from Component but sits beside it as a second base, so
        // only a dynamic_cast can get from one to the other.
        auto* listener = dynamic_cast<CollisionListener*>(c);
        // Checked right before each call, so a component that an earlier listener disabled in this
        // same loop is not told.
        if (listener == nullptr || c->IsDestroying() || !c->IsActiveAndEnabled()) {
            continue;
        }
        if (phase == Physics::ContactPhase::Begin) {
            World::Guarded("OnCollisionEnter", c, [&] { listener->OnCollisionEnter(other); });
        } else {
            World::Guarded("OnCollisionExit", c, [&] { listener->OnCollisionExit(other); });
        }
    }
}

}  // namespace Platform
