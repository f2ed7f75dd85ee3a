/*
 * Keeps one process-wide list of touch colliders, which every constructor joins and the destructor
 * leaves, and works out where a collider's box lies in the world. The box is recomputed from the
 * node on each call, so a moved node needs no update here.
 */
#include "platform/input/TouchCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"

namespace Platform {

namespace {
// Never destroyed: colliders held by static objects may go away after it would have.
std::vector<TouchCollider*>& LiveColliders() {
    static auto& live = *new std::vector<TouchCollider*>;
    return live;
}
}  // namespace

TouchCollider::TouchCollider() {
    LiveColliders().push_back(this);
}

TouchCollider::TouchCollider(Vec2 size, Vec2 center) : size_(size), center_(center) {
    LiveColliders().push_back(this);
}

TouchCollider::~TouchCollider() {
    auto& live = LiveColliders();
    const auto it = std::find(live.begin(), live.end(), this);
    // The last entry fills the gap, so removal reorders the list; a loop over Live() that destroys
    // colliders can miss one.
    if (it != live.end()) {
        *it = live.back();
        live.pop_back();
    }
}

const std::vector<TouchCollider*>& TouchCollider::Live() {
    return LiveColliders();
}

Rect TouchCollider::WorldBox() const {
    const Node* node = GetNode();
    if (node == nullptr) {
        return {};
    }
    const Vec3 c = node->TransformPoint({center_.x, center_.y, 0});
    const Vec3 s = node->WorldScale();
    // A mirrored node has negative scale: width 10 at -2 must give 20.
    const Vec2 size{std::fabs(size_.x * s.x), std::fabs(size_.y * s.y)};
    return Rect::FromCenter({c.x, c.y}, size);
}

bool TouchCollider::ContainsWorldPoint(Vec2 world) const {
    const Rect box = WorldBox();
    return box.width > 0 && box.height > 0 && box.Contains(world);
}

bool TouchCollider::Hittable() const {
    return IsActiveAndEnabled() && !IsDestroying();
}

}  // namespace Platform
