#include "platform/input/TouchCollider.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace Platform {

Rect TouchCollider::WorldBox() const {
    const Node* node = GetNode();
    if (node == nullptr) {
        return {};
    }
    const Vec3 c = node->TransformPoint({center_.x, center_.y, 0});
    const Vec3 s = node->WorldScale();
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
