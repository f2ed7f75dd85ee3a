/*
 * Plays one animation track over a skeleton and draws the result, keeping the work of posing bones
 * out of the track's advance. SetSkeletonData builds the Skeleton and the AnimationState together
 * from the same data, so both exist or neither does. Advance moves the track and marks the pose
 * stale; Draw and GetSkeleton then go through PoseIfPending, which applies the track to the bones
 * once and recomputes their world transforms.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include "platform/log/Log.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {
// AnimationName returns this by reference when nothing plays, so it has to outlive the call.
const std::string kNoAnimation;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (advancing_) {
        // From a complete listener: the track is still running its update; swap right after it.
        pendingData_ = std::move(data);
        // The flag is separate from the pointer because a null pendingData_ is itself a valid
        // request: clear the skeleton.
        hasPendingData_ = true;
        return;
    }
    data_ = std::move(data);
    posePending_ = false;
    skeleton_.reset();
    state_.reset();
    if (!data_) {
        return;
    }
    skeleton_.emplace(data_);
    state_.emplace(data_);
    // The state is rebuilt for each asset, so speed and listener are handed over again from the
    // fields that outlive it.
    state_->SetTimeScale(timeScale_);
    if (onComplete_) {
        state_->SetOnComplete(onComplete_);
    }
}

bool SkeletonAnimation::SetAnimation(std::string_view name, bool loop) {
    if (!state_) {
        return false;
    }
    if (!state_->SetAnimation(name, loop)) {
        Log::WarnOnce("skeleton-anim:" + data_->Name() + "/" + std::string(name),
                      "skeleton " + data_->Name() + " has no animation \"" + std::string(name) + "\"");
        return false;
    }
    return true;
}

const std::string& SkeletonAnimation::AnimationName() const {
    return state_ && state_->Current() ? state_->Current()->name : kNoAnimation;
}

void SkeletonAnimation::SetTimeScale(float scale) {
    timeScale_ = scale;
    if (state_) {
        state_->SetTimeScale(scale);
    }
}

void SkeletonAnimation::SetToSetupPose() {
    // Drops a pose still owed by the track; otherwise the next Draw would apply it over the set-up
    // pose.
    posePending_ = false;
    if (skeleton_) {
        skeleton_->SetToSetupPose();
        skeleton_->UpdateWorldTransforms();
    }
}

void SkeletonAnimation::ApplyState() {
    // Nothing reads the bones of a world that is never drawn but a later GetSkeleton, which poses
    // them then from the track as it is.
    if (GetNode() != nullptr && !GetWorld().Drawn()) {
        posePending_ = true;
        return;
    }
    posePending_ = false;
    if (skeleton_ && state_) {
        state_->Apply(*skeleton_);
        skeleton_->UpdateWorldTransforms();
    }
}

void SkeletonAnimation::PoseIfPending() const {
    if (!posePending_) {
        return;
    }
    // Cleared so that later looks reuse the bones: changes made through GetSkeleton then last
    // until the track is advanced or applied again.
    posePending_ = false;
    if (skeleton_ && state_) {
        state_->Apply(*skeleton_);
        skeleton_->UpdateWorldTransforms();
    }
}

void SkeletonAnimation::SetOnComplete(std::function<void(const std::string&)> listener) {
    onComplete_ = std::move(listener);
    if (state_) {
        state_->SetOnComplete(onComplete_);
    }
}

void SkeletonAnimation::Update(float dt) {
    if (GetWorld().Drawn() || onComplete_) {
        Advance(dt);
    }
}

void SkeletonAnimation::Advance(float dt) {
    if (!state_) {
        return;
    }
    advancing_ = true;
    state_->Update(dt);
    advancing_ = false;
    // advancing_ is already false here, so SetSkeletonData swaps at once instead of parking the
    // data again.
    if (hasPendingData_) {
        hasPendingData_ = false;
        SetSkeletonData(std::move(pendingData_));
    }
    // Comes after the swap, which clears the flag, so a newly set skeleton is posed from its own
    // track too.
    posePending_ = true;
}

void SkeletonAnimation::Draw(RenderContext& context) {
    PoseIfPending();
    if (!skeleton_) {
        return;
    }
    const Affine2D root = context.World() * Affine2D::Scale({scale_, scale_});
    const auto& slots = skeleton_->Data().Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string* attachment = skeleton_->SlotAttachment(static_cast<int>(i));
        if (attachment == nullptr || attachment->empty()) {
            continue;
        }
        const SlotData& slot = slots[i];
        context.DrawSprite(*attachment, root * skeleton_->SlotPlacement(static_cast<int>(i)),
                           {slot.width, slot.height});
    }
}

}  // namespace Platform
