#pragma once

#include <functional>

#include "platform/scene/Tweener.h"

namespace Platform {

// Tweens a plain number and hands every value to a setter: a counting label, a bar's fill.
class TweenValue : public Tweener {
public:
    float from = 0.0f;
    float to = 1.0f;
    std::function<void(float)> onValue;

    static TweenValue& Begin(Node& node, float duration, float fromValue, float toValue,
                             std::function<void(float)> setter);

    float Value() const { return value_; }

protected:
    void OnUpdate(float easedFactor, bool isFinished) override;

private:
    float value_ = 0.0f;
};

}  // namespace Platform
