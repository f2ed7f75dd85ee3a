/*
 * Plays one animation at a time and writes its pose into a Skeleton. SetAnimation picks the
 * animation, Update advances the clock and reports completions, and Apply samples the timelines at
 * the current time. Apply changes local poses and slot attachments only, so
 * Skeleton::UpdateWorldTransforms has to run afterwards before world transforms are read.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Index of the last key at or before t; -1 when t is before the first key.
template <typename Key>
int KeyAt(const std::vector<Key>& keys, float t) {
    // Needs keys sorted by time. The search finds the first key later than t, and the one before
    // it is in force: with keys at 0, 0.5 and 1, t = 0.5 finds index 2 and gives 1. Of several
    // keys at the same time, the last wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Linear between neighbours; the first value holds before the first key, the last after the last.
template <typename Key, typename Get, typename Blend>
auto Sample(const std::vector<Key>& keys, float t, Get get, Blend blend) {
    const int i = KeyAt(keys, t);
    // front() needs at least one key; Apply checks for empty timelines before it calls.
    if (i < 0) {
        return get(keys.front());
    }
    if (static_cast<std::size_t>(i) + 1 >= keys.size()) {
        return get(keys.back());
    }
    const Key& a = keys[static_cast<std::size_t>(i)];
    const Key& b = keys[static_cast<std::size_t>(i) + 1];
    // The divisor cannot be zero: KeyAt chose a so that a.time <= t < b.time.
    const float alpha = (t - a.time) / (b.time - a.time);
    return blend(get(a), get(b), alpha);
}

// The shortest way round: from 170 to -170 degrees turns 20 degrees, not 340.
float BlendAngle(float a, float b, float alpha) {
    float d = b - a;
    // Brings the difference into -180 up to but not including 180. From 170 to -170, d is -340,
    // the floor gives -1 and d becomes 20. The result is not wrapped, so that blend runs from 170
    // towards 190.
    d -= 360.0f * std::floor((d + 180.0f) / 360.0f);
    return a + d * alpha;
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

bool AnimationState::SetAnimation(std::string_view name, bool loop) {
    const AnimationData* animation = data_ ? data_->FindAnimation(name) : nullptr;
    if (animation == nullptr) {
        return false;
    }
    current_ = animation;
    loop_ = loop;
    // Only the clock and the completion flag restart; time scale and listener carry over to the
    // new animation.
    trackTime_ = 0.0;
    completedOnce_ = false;
    return true;
}

void AnimationState::ClearTrack() {
    current_ = nullptr;
    trackTime_ = 0.0;
    completedOnce_ = false;
}

float AnimationState::AnimationTime() const {
    if (current_ == nullptr) {
        return 0.0f;
    }
    const double d = current_->duration;
    // trackTime_ itself is never wrapped, so a loop of 2 seconds at track time 5 gives 1 here. The
    // check on d keeps a zero duration out of fmod, which would give NaN.
    if (loop_ && d > 0.0) {
        return static_cast<float>(std::fmod(trackTime_, d));
    }
    return static_cast<float>(std::min(trackTime_, d));
}

bool AnimationState::IsComplete() const {
    return current_ != nullptr && !loop_ && trackTime_ >= static_cast<double>(current_->duration);
}

void AnimationState::Update(float dt) {
    if (current_ == nullptr) {
        return;
    }
    const double step = static_cast<double>(dt) * timeScale_;
    // Written as a negated comparison so that a NaN step is turned away too.
    if (!(step > 0.0)) {
        return;  // a zero (or negative) time scale holds the pose
    }
    // Remembered because the listener may call SetAnimation or ClearTrack and change current_
    // during the callbacks below.
    const AnimationData* playing = current_;
    const double before = trackTime_;
    trackTime_ += step;
    const double d = playing->duration;
    if (loop_ && d > 0.0) {
        // One long step can pass the end several times: with a duration of 1, going from 0.8 to
        // 3.3 gives 3 - 0 = 3 calls. The loop below stops early once the listener switches to
        // another animation or clears the track.
        const auto wraps = static_cast<long long>(std::floor(trackTime_ / d) - std::floor(before / d));
        for (long long i = 0; i < wraps && current_ == playing && loop_; ++i) {
            if (onComplete_) {
                onComplete_(playing->name);
            }
        }
    } else if (!completedOnce_ && trackTime_ >= d) {
        // Set before the callback: a listener that starts an animation resets this flag through
        // SetAnimation, and setting it afterwards would suppress the new one's completion. A
        // looping animation of zero duration also comes through here and completes once.
        completedOnce_ = true;
        if (onComplete_) {
            onComplete_(playing->name);
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Resetting first returns bones and slots without a timeline to their set-up pose; otherwise
    // they would keep what an earlier animation left.
    skeleton.SetBonesToSetupPose();
    skeleton.SetSlotsToSetupPose();
    // Timeline indices are valid only for the data they came from, so a skeleton built on another
    // data object stays in its set-up pose.
    if (current_ == nullptr || &skeleton.Data() != data_.get()) {
        return;
    }
    const float t = AnimationTime();
    const auto& setup = skeleton.Data().Bones();
    for (const BoneTimeline& timeline : current_->bones) {
        Skeleton::BonePose& pose = skeleton.Bone(timeline.bone);
        const BoneData& base = setup[static_cast<std::size_t>(timeline.bone)];
        if (!timeline.rotate.empty()) {
            // Keys hold offsets from the set-up pose, so the base is added to the sample rather
            // than replaced by it.
            pose.rotation = base.rotation +
                            Sample(
                                timeline.rotate, t, [](const RotateKey& k) { return k.angle; }, BlendAngle);
        }
        if (!timeline.translate.empty()) {
            const Vec2 offset = Sample(
                timeline.translate, t,
                [](const TranslateKey& k) {
                    return Vec2{k.x, k.y};
                },
                [](Vec2 a, Vec2 b, float alpha) { return Vec2::Lerp(a, b, alpha); });
            pose.x = base.x + offset.x;
            pose.y = base.y + offset.y;
        }
    }
    for (const SlotTimeline& timeline : current_->slots) {
        if (timeline.attachment.empty()) {
            continue;
        }
        // Attachments swap, they do not blend: the key in force is the last one reached.
        const int i = std::max(KeyAt(timeline.attachment, t), 0);
        // Must stay a reference: the slot keeps a pointer to this string, and a copy would be gone
        // after the loop pass. A key without a name hides the slot. Before the first key, the
        // index raised to 0 makes that key apply early.
        const auto& name = timeline.attachment[static_cast<std::size_t>(i)].name;
        skeleton.SetSlotAttachment(timeline.slot, name ? &*name : nullptr);
    }
}

}  // namespace Platform
