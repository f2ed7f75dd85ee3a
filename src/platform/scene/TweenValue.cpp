#include "platform/scene/TweenValue.h"

namespace Platform {

TweenValue& TweenValue::Begin(Node& node, float duration, float fromValue, float toValue,
                              std::function<void(float)> setter) {
    auto& tween = Tweener::Begin<TweenValue>(node, duration);
    tween.from = fromValue;
    tween.to = toValue;
    tween.onValue = std::move(setter);
    if (!(duration > 0.0f)) {
        // Set at once; the tween pass still reports completion, so callbacks added now are heard.
        tween.Sample(1.0f, true);
    }
    return tween;
}

void TweenValue::OnUpdate(float easedFactor, bool /*isFinished*/) {
    value_ = from + (to - from) * easedFactor;
    if (onValue) {
        onValue(value_);
    }
}

}  // namespace Platform
