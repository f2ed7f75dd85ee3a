#pragma once

#include "platform/scene/Tweener.h"

namespace Platform {

// Tweens the node's tint (which multiplies down to every widget below it).
class TweenColor : public Tweener {
public:
    // Only drawing reads a node's tint: a world that is never drawn skips the steps between.
    TweenColor() { readBy = ReadBy::DrawingOnly; }

    Color from{};
    Color to{};

    // Tweens from the node's current value to `target` (at once when duration <= 0).
    static TweenColor& Begin(Node& node, float duration, Color target);

    Color Value() const;

protected:
    void OnUpdate(float easedFactor, bool isFinished) override;
};

}  // namespace Platform
