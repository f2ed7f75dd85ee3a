#include "platform/scene/TweenColor.h"

namespace Platform {

TweenColor& TweenColor::Begin(Node& node, float duration, Color target) {
    auto& tween = Tweener::Begin<TweenColor>(node, duration);
    tween.from = node.Tint();
    tween.to = target;
    if (!(duration > 0.0f)) {
        // Set at once; the tween pass still reports completion, so callbacks added now are heard.
        tween.Sample(1.0f, true);
    }
    return tween;
}

Color TweenColor::Value() const {
    return GetNode() != nullptr ? GetNode()->Tint() : from;
}

void TweenColor::OnUpdate(float easedFactor, bool /*isFinished*/) {
    if (Node* node = GetNode()) {
        node->SetTint(Color::Lerp(from, to, easedFactor));
    }
}

}  // namespace Platform
