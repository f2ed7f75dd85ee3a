#pragma once

#include <vector>

#include "platform/physics/ContactEvent.h"
#include "platform/physics/Space.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace Platform {

class BoxCollider;
class Rigidbody;

// One physics world: put it on a lane's node and every Rigidbody and BoxCollider below that node
// lives in it, positioned in the node's local space (lane units). Lanes never touch each other.
// The PhysicsSystem steps every enabled world at the fixed 60 Hz step.
class PhysicsWorld : public Component {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    Physics::Space& GetSpace() { return space_; }

    // One fixed step: bodies follow nodes that were moved by hand, Box2D steps, nodes follow
    // their bodies.
    void Step(float dt);
    // Tells both nodes of every contact that began or ended in the last step.
    void DeliverContacts();
    // Whether there are contacts to deliver.
    bool HasContacts() const { return !space_.PendingEvents().empty(); }

    // Lane-space position of a node below this world's node, and back. The lane's own children
    // (its bulls, synced every step) are answered here from their local values.
    Vec2 ToSpace(const Node& node) const {
        return node.Parent() == GetNode() ? node.LocalPosition().XY() : ToSpaceFromAfar(node);
    }
    void FromSpace(Node& node, Vec2 position) const {
        if (node.Parent() == GetNode()) {
            node.SetLocalPosition({position.x, position.y, node.LocalPosition().z});
        } else {
            FromSpaceFromAfar(node, position);
        }
    }
    // The node's scale relative to this world (a negative axis mirrors its collider).
    Vec2 ScaleInSpace(const Node& node) const {
        return node.Parent() == GetNode() ? node.LocalScale().XY() : ScaleInSpaceFromAfar(node);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Rigidbody;
    friend class BoxCollider;

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    static void Notify(Node& self, Node& other, Physics::ContactPhase phase);
    // The same for the world's own node and nodes further down.
    Vec2 ToSpaceFromAfar(const Node& node) const;
    void FromSpaceFromAfar(Node& node, Vec2 position) const;
    Vec2 ScaleInSpaceFromAfar(const Node& node) const;

    Physics::Space space_;
    std::vector<Rigidbody*> bodies_;
    std::vector<BoxCollider*> statics_;  // colliders without a Rigidbody
    std::vector<Physics::ContactEvent> events_;
    struct NodePair {
        Ref<Node> a;
        Ref<Node> b;
        Physics::ContactPhase phase;
    };
    std::vector<NodePair> deliveries_;
    bool registered_ = false;
};

}  // namespace Platform
