/*
 * Chains tweens through their finished callbacks: Awake hooks and disables each one, OnEnable
 * starts the first, and every finish makes PlayFrom enable the next until the list is used up.
 */
#include "framework/scene/TweenSequence.h"

namespace Orlo::Core {

void TweenSequence::Awake() {
    for (const auto& ref : tweeners) {
        if (Platform::Tweener* tween = ref.Get()) {
            tween->AddOnFinished([this] { OnTweenFinished(); });
            tween->SetEnabled(false);
        }
    }
}

void TweenSequence::OnEnable() {
    if (!tweeners.empty()) {
        if (Platform::Tweener* first = tweeners.front().Get()) {
            first->SetEnabled(true);
        }
    }
}

void TweenSequence::OnDisable() {
    for (const auto& ref : tweeners) {
        if (Platform::Tweener* tween = ref.Get()) {
            tween->SetEnabled(false);
        }
    }
}

void TweenSequence::OnTweenFinished() {
    PlayFrom(currentTweenIndex + 1);
}

// With [A, empty, C], the end of A calls PlayFrom(1), which steps on to 2 and enables C. The end
// of C calls PlayFrom(3), which is past the end, so the sequence reports and disables itself.
void TweenSequence::PlayFrom(int index) {
    currentTweenIndex = index;
    // An empty entry would leave the sequence waiting for ever: it is passed over.
    while (currentTweenIndex < static_cast<int>(tweeners.size()) &&
           tweeners[static_cast<std::size_t>(currentTweenIndex)].Get() == nullptr) {
        ++currentTweenIndex;
    }
    if (currentTweenIndex >= static_cast<int>(tweeners.size())) {
        RunFinished();
        SetEnabled(false);
        return;
    }
    tweeners[static_cast<std::size_t>(currentTweenIndex)]->SetEnabled(true);
}

}  // namespace Orlo::Core
