#include "platform/scene/TweenPosition.h"

namespace Platform {

TweenPosition& TweenPosition::Begin(Node& node, float duration, Vec3 target) {
    auto& tween = Tweener::Begin<TweenPosition>(node, duration);
    tween.from = node.LocalPosition();
    tween.to = target;
    if (!(duration > 0.0f)) {
        // Set at once; the tween pass still reports completion, so callbacks added now are heard.
        tween.Sample(1.0f, true);
    }
    return tween;
}

Vec3 TweenPosition::Value() const {
    return GetNode() != nullptr ? GetNode()->LocalPosition() : from;
}

void TweenPosition::OnUpdate(float easedFactor, bool /*isFinished*/) {
    if (Node* node = GetNode()) {
        node->SetLocalPosition(Vec3::Lerp(from, to, easedFactor));
    }
}

}  // namespace Platform
