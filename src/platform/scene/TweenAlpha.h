#pragma once

#include "platform/scene/Tweener.h"

namespace Platform {

// Tweens the node's opacity (which multiplies down to every widget below it).
class TweenAlpha : public Tweener {
public:
    // Only drawing reads a node's opacity: a world that is never drawn skips the steps between.
    TweenAlpha() { readBy = ReadBy::DrawingOnly; }

    float from{1.0f};
    float to{1.0f};

    // Tweens from the node's current value to `target` (at once when duration <= 0).
    static TweenAlpha& Begin(Node& node, float duration, float target);

    float Value() const;

protected:
    void OnUpdate(float easedFactor, bool isFinished) override;
};

}  // namespace Platform
