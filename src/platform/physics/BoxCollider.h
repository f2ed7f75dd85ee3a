#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace Platform {

namespace Physics {
class Body;
}
class PhysicsWorld;

// A box for its node's body: the node's Rigidbody when it has one, otherwise a static body of its
// own in the nearest PhysicsWorld above. Size and centre are in the node's local space (node
// scale applies, a mirror flips the centre). Changing them reshapes the box in place: bodies that
// still touch afterwards stay in the same contact. A size with a zero side takes the node out of
// every contact.
class BoxCollider : public Component {
public:
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    void SetSizeAndCenter(Vec3 size, Vec3 center);

    // A layer of the CollisionLayers table; unknown layers and names are ignored (logged).
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    bool SetLayer(std::string_view name);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A static box built apart and then put under a lane (or moved to another) finds its world here.
    // Asleep while the box is on a body in place: a new parent for the node, or the box's loss
    // (unbound), wakes it.
    void FixedUpdate(float dt) override;
    void OnParentChanged() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // Puts the box on the Rigidbody's body, or on a static body of its own.
    void Bind(bool warn);
    void Unbind();
    void SleepWhenSettled();
    void Apply();
    // Static bodies follow a node moved by hand; every body's box follows a node's new scale.
    // Called by the world the box is in.
    void BeforeStep(const PhysicsWorld& world);
    Physics::Body* TargetBody() const;

    Ref<PhysicsWorld> world_;
    Physics::Body* staticBody_ = nullptr;
    Vec3 size_{1.0f, 1.0f, 1.0f};
    Vec3 center_;
    int layer_ = 0;
    bool bound_ = false;
    Vec2 appliedScale_{1.0f, 1.0f};
    Vec2 staticWritten_;
    const Node* boundParent_ = nullptr;
};

}  // namespace Platform
