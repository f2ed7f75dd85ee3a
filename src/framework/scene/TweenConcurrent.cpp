/*
 * Switches a group of tweens on and off together and counts their finished callbacks, running its
 * own callbacks and disabling itself when the count equals the list size.
 */
#include "framework/scene/TweenConcurrent.h"

namespace Orlo::Core {

void TweenConcurrent::Awake() {
    for (const auto& ref : tweeners) {
        if (Platform::Tweener* tween = ref.Get()) {
            tween->AddOnFinished([this] { OnTweenFinished(); });
            // Awake has to run before OnEnable, which switches the tweens on again.
            tween->SetEnabled(false);
        }
    }
}

void TweenConcurrent::OnEnable() {
    for (const auto& ref : tweeners) {
        if (Platform::Tweener* tween = ref.Get()) {
            tween->SetEnabled(true);
        }
    }
}

void TweenConcurrent::OnDisable() {
    for (const auto& ref : tweeners) {
        if (Platform::Tweener* tween = ref.Get()) {
            tween->SetEnabled(false);
        }
    }
}

void TweenConcurrent::OnTweenFinished() {
    ++finishedTweensCount;
    if (finishedTweensCount == static_cast<int>(tweeners.size())) {
        RunFinished();
        SetEnabled(false);
    }
}

}  // namespace Orlo::Core
