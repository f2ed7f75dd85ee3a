#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/skeleton/Skeleton.h"

namespace Platform {

// The one animation track of a skeleton: which animation plays, looping or once, how far it has
// got and how fast time runs for it.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Starts the named animation from its beginning (also when it is already playing). An unknown
    // name changes nothing and returns false.
    bool SetAnimation(std::string_view name, bool loop);
    void ClearTrack();
    const AnimationData* Current() const { return current_; }
    bool Loop() const { return loop_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    // Seconds since the animation was set, time scale applied.
    float TrackTime() const { return static_cast<float>(trackTime_); }
    // Where in the animation that is: wrapped at the duration when looping, held at it when not.
    float AnimationTime() const;
    // Played once and at its end.
    bool IsComplete() const;

    // Advances by dt * time scale. "Complete" fires each time a looping animation wraps and once
    // when one played once reaches its end; the listener may set another animation.
    void Update(float dt);
    // Poses the skeleton at the current time: every bone at its set-up pose plus the animation's
    // offsets, every slot at its set-up attachment unless the animation swaps it.
    void Apply(Skeleton& skeleton) const;

    void SetOnComplete(std::function<void(const std::string& animation)> listener) {
        onComplete_ = std::move(listener);
    }

private:
    std::shared_ptr<const SkeletonData> data_;
    const AnimationData* current_ = nullptr;
    bool loop_ = false;
    double trackTime_ = 0.0;
    float timeScale_ = 1.0f;
    bool completedOnce_ = false;
    std::function<void(const std::string&)> onComplete_;
};

}  // namespace Platform
