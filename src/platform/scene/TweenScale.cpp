#include "platform/scene/TweenScale.h"

namespace Platform {

TweenScale& TweenScale::Begin(Node& node, float duration, Vec3 target) {
    auto& tween = Tweener::Begin<TweenScale>(node, duration);
    tween.from = node.LocalScale();
    tween.to = target;
    if (!(duration > 0.0f)) {
        // Set at once; the tween pass still reports completion, so callbacks added now are heard.
        tween.Sample(1.0f, true);
    }
    return tween;
}

Vec3 TweenScale::Value() const {
    return GetNode() != nullptr ? GetNode()->LocalScale() : from;
}

void TweenScale::OnUpdate(float easedFactor, bool /*isFinished*/) {
    if (Node* node = GetNode()) {
        node->SetLocalScale(Vec3::Lerp(from, to, easedFactor));
    }
}

}  // namespace Platform
