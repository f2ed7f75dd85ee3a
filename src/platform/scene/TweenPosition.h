#pragma once

#include "platform/scene/Tweener.h"

namespace Platform {

// Tweens the node's local position.
class TweenPosition : public Tweener {
public:
    Vec3 from{};
    Vec3 to{};

    // Tweens from the node's current value to `target` (at once when duration <= 0).
    static TweenPosition& Begin(Node& node, float duration, Vec3 target);

    Vec3 Value() const;

protected:
    void OnUpdate(float easedFactor, bool isFinished) override;
};

}  // namespace Platform
