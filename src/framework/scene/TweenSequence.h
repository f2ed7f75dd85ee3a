#pragma once

#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Tweener.h"

namespace Orlo::Core {

// Plays a list of tweens one after another and reports (its own finished callbacks) when the
// last one has finished. Empty entries are passed over. It is a tween itself whose own frame
// update does nothing.
class TweenSequence : public Platform::Tweener {
public:
    // Set up in the scene.
    std::vector<Platform::Ref<Platform::Tweener>> tweeners;
    int currentTweenIndex = 0;  // not reset when the group is enabled again

    static TweenSequence& Begin(Platform::Node& node, float duration) {
        return Tweener::Begin<TweenSequence>(node, duration);
    }

    void OnTweenFinished();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void TweenUpdate(float /*dt*/) override {}
    void OnUpdate(float /*easedFactor*/, bool /*isFinished*/) override {}

private:
    // Enables the entry at `index` or, when it is empty, advances past it.
    void PlayFrom(int index);
};

}  // namespace Orlo::Core
