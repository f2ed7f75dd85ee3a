#include "platform/scene/TweenAlpha.h"

namespace Platform {

TweenAlpha& TweenAlpha::Begin(Node& node, float duration, float target) {
    auto& tween = Tweener::Begin<TweenAlpha>(node, duration);
    tween.from = node.Opacity();
    tween.to = target;
    if (!(duration > 0.0f)) {
        // Set at once; the tween pass still reports completion, so callbacks added now are heard.
        tween.Sample(1.0f, true);
    }
    return tween;
}

float TweenAlpha::Value() const {
    return GetNode() != nullptr ? GetNode()->Opacity() : from;
}

void TweenAlpha::OnUpdate(float easedFactor, bool /*isFinished*/) {
    if (Node* node = GetNode()) {
        node->SetOpacity(from + (to - from) * easedFactor);
    }
}

}  // namespace Platform
