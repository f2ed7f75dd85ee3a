#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"

namespace Platform {

// A skeleton on a node: one animation track, played in game time, drawn slot by slot (first slot
// behind) with each attachment's sprite placed by its bone. The node's transform places the
// skeleton, so a negative node scale mirrors it.
class SkeletonAnimation : public Component, public Drawable {
public:
    // Sets up a skeleton from the asset in its set-up pose, with an empty track (nullptr clears).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& GetSkeletonData() const { return data_; }
    bool HasSkeleton() const { return skeleton_.has_value(); }

    // Starts an animation on the track from its beginning. An unknown name (or no skeleton) is
    // reported once and changes nothing.
    bool SetAnimation(std::string_view name, bool loop);
    // "" while the track is empty.
    const std::string& AnimationName() const;
    bool Loop() const { return state_ && state_->Loop(); }
    bool IsComplete() const { return state_ && state_->IsComplete(); }

    // Speed of the track: 1 normal, 0 frozen.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);

    // Bones and slots back to the asset's set-up pose (the track keeps its place).
    void SetToSetupPose();
    // Poses the skeleton from the track now, without waiting for the next frame.
    void ApplyState();

    // Called with the animation's name each time a looping one wraps and when a once one ends.
    void SetOnComplete(std::function<void(const std::string&)> listener);

    // Skeleton units per node unit (1: skeleton units are UI units).
    float Scale() const { return scale_; }
    void SetScale(float scale) { scale_ = scale; }

    // The skeleton posed from the track.
    Skeleton* GetSkeleton() {
        PoseIfPending();
        return skeleton_ ? &*skeleton_ : nullptr;
    }
    const Skeleton* GetSkeleton() const {
        PoseIfPending();
        return skeleton_ ? &*skeleton_ : nullptr;
    }
    AnimationState* State() { return state_ ? &*state_ : nullptr; }

    // Advances the track by dt (game time); Update calls it every frame. The bones are posed from
    // the track when they are next looked at (a draw, GetSkeleton): a headless run, which draws
    // nothing, never spends time on them.
    void Advance(float dt);

    void Draw(RenderContext& context) override;

protected:
    // A world that is never drawn moves a track only when someone listens for its ends: nothing
    // else there reads it.
    void Update(float dt) override;

private:
    void PoseIfPending() const;

    std::shared_ptr<const SkeletonData> data_;
    // Posed lazily, so also from the const accessor.
    mutable std::optional<Skeleton> skeleton_;
    mutable bool posePending_ = false;
    std::optional<AnimationState> state_;
    std::function<void(const std::string&)> onComplete_;
    float timeScale_ = 1.0f;
    float scale_ = 1.0f;
    bool advancing_ = false;
    bool hasPendingData_ = false;
    std::shared_ptr<const SkeletonData> pendingData_;
};

}  // namespace Platform
