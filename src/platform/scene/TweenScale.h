#pragma once

#include "platform/scene/Tweener.h"

namespace Platform {

// Tweens the node's local scale.
class TweenScale : public Tweener {
public:
    Vec3 from{Vec3::One()};
    Vec3 to{Vec3::One()};

    // Tweens from the node's current value to `target` (at once when duration <= 0).
    static TweenScale& Begin(Node& node, float duration, Vec3 target);

    Vec3 Value() const;

protected:
    void OnUpdate(float easedFactor, bool isFinished) override;
};

}  // namespace Platform
