#pragma once

#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Tweener.h"

namespace Orlo::Core {

// Plays a list of tweens together and reports (its own finished callbacks) once all of them
// have finished. It is a tween itself whose own frame update does nothing.
class TweenConcurrent : public Platform::Tweener {
public:
    // Set up in the scene.
    std::vector<Platform::Ref<Platform::Tweener>> tweeners;
    int finishedTweensCount = 0;  // not reset when the group is enabled again

    static TweenConcurrent& Begin(Platform::Node& node, float duration) {
        return Tweener::Begin<TweenConcurrent>(node, duration);
    }

    void OnTweenFinished();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void TweenUpdate(float /*dt*/) override {}
    void OnUpdate(float /*easedFactor*/, bool /*isFinished*/) override {}
};

}  // namespace Orlo::Core
