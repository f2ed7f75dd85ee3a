#pragma once

#include <vector>

#include "platform/input/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace Platform {

class Node;

// A touch target: an axis-aligned box on its node (centre and size in the node's local units,
// so node scales apply). Input finds the topmost enabled collider of an active node under a
// finger and raises its events. Widgets resize the collider with themselves unless
// SetAutoResize(false) was called.
class TouchCollider : public Component {
public:
    TouchCollider();
    explicit TouchCollider(Vec2 size, Vec2 center = {});
    ~TouchCollider() override;

    // Every collider that exists, in no particular order: a scene holds tens of them among
    // hundreds of nodes, so a look-up under a finger checks these instead of walking the tree.
    static const std::vector<TouchCollider*>& Live();

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    Vec2 Center() const { return center_; }
    void SetCenter(Vec2 center) { center_ = center; }
    bool AutoResize() const { return autoResize_; }
    void SetAutoResize(bool on) { autoResize_ = on; }

    // The box in world units.
    Rect WorldBox() const;
    bool ContainsWorldPoint(Vec2 world) const;
    // Enabled and on an active node: only then can a finger hit it.
    bool Hittable() const;

    // A finger went down on this collider (true) or was lifted / cancelled (false).
    Signal<bool> OnPress;
    // Down and up on this collider without moving past the drag threshold.
    Signal<> OnTap;
    // The finger that went down here moved past the threshold: drag events follow until it is
    // lifted, wherever it goes. OnDrag carries the move since the last event in world units.
    Signal<> OnDragStart;
    Signal<Vec2> OnDrag;
    Signal<> OnDragEnd;

private:
    Vec2 size_;
    Vec2 center_;
    bool autoResize_ = true;
};

}  // namespace Platform
