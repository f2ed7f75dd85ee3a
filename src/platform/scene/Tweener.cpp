/*
 * Moves a factor between 0 and 1 by frame time and hands its eased value to OnUpdate, where the
 * concrete tween sets its property. The world's tween pass calls TweenUpdate on registered tweens,
 * and enabling or disabling the component is what registers or unregisters it. Completion keeps
 * one order: set the end value, mark finished, disable, then run the callbacks.
 */
#include "platform/scene/Tweener.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"

namespace Platform {

Tweener::CallbackId Tweener::AddOnFinished(std::function<void()> callback) {
    const CallbackId id = nextCallbackId_++;
    onFinished_.push_back({id, std::move(callback)});
    return id;
}

void Tweener::RemoveOnFinished(CallbackId id) {
    std::erase_if(onFinished_, [id](const Callback& c) { return c.id == id; });
}

void Tweener::SetOnFinished(std::function<void()> callback) {
    onFinished_.clear();
    AddOnFinished(std::move(callback));
}

void Tweener::ClearOnFinished() {
    onFinished_.clear();
}

void Tweener::Play(bool forward) {
    forward_ = forward;
    finished_ = false;
    SetEnabled(true);
}

// Keeps the play direction, so a reversed tween goes back to factor 1. It does not enable the
// tween.
void Tweener::ResetToBeginning() {
    fresh_ = true;
    legsDone_ = 0;
    finished_ = false;
    factor_ = forward_ ? 0.0f : 1.0f;
    Sample(factor_, false);
}

// Sets no property value, because callers fill in from and to only afterwards. Curve, style,
// delay, loops and finished callbacks stay as an earlier use of the component left them.
void Tweener::Restart(float newDuration) {
    duration = newDuration;
    forward_ = true;
    factor_ = 0.0f;
    legsDone_ = 0;
    fresh_ = true;
    finished_ = false;
    SetEnabled(true);
}

void Tweener::Sample(float factor, bool isFinished) {
    OnUpdate(ApplyTweenCurve(curve, std::clamp(factor, 0.0f, 1.0f)), isFinished);
}

void Tweener::Finish() {
    factor_ = forward_ ? 1.0f : 0.0f;
    Sample(factor_, true);
    finished_ = true;
    // Disabled before the callbacks, so a callback may play this tween again.
    SetEnabled(false);
    RunFinished();
}

void Tweener::RunFinished() {
    // Copy: a callback may add or remove callbacks.
    const auto callbacks = onFinished_;
    for (const auto& c : callbacks) {
        World::Guarded("Tween finished callback", this, c.fn);
    }
}

void Tweener::TweenUpdate(float dt) {
    if (fresh_) {
        fresh_ = false;
        delayLeft_ = delay;
    }
    // With 0.010 s of delay left and a 0.016 s frame, delayLeft_ falls to -0.006 and the tween
    // plays 0.006 s in this same frame.
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) {
            return;
        }
        // The part of this frame past the delay already counts.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    // Written as a negation so that a NaN duration finishes too, and the division below never sees
    // zero.
    if (!(duration > 0.0f)) {
        Finish();
        return;
    }
    const float step = dt / duration;
    factor_ += forward_ ? step : -step;

    switch (style) {
        case Style::Once:
            if ((forward_ && factor_ >= 1.0f) || (!forward_ && factor_ <= 0.0f)) {
                Finish();
                return;
            }
            break;
        case Style::Loop:
            if (forward_ ? factor_ >= 1.0f : factor_ <= 0.0f) {
                ++legsDone_;
                if (loops > 0 && legsDone_ >= loops) {
                    Finish();
                    return;
                }
                // Keeps the overshoot in either direction: 1.2 becomes 0.2, and -0.3 becomes 0.7
                // when playing in reverse.
                factor_ -= std::floor(factor_);
            }
            break;
        case Style::PingPong:
            if (factor_ >= 1.0f || factor_ <= 0.0f) {
                // Bounce, keeping what overshot the end.
                factor_ = factor_ >= 1.0f ? 2.0f - factor_ : -factor_;
                // A step longer than a whole leg overshoots the mirror as well: 2.5 reflects to
                // -0.5 and is held at 0.
                factor_ = std::clamp(factor_, 0.0f, 1.0f);
                forward_ = !forward_;
                ++legsDone_;
                // One cycle is two legs, so loops = 1 ends at the second bounce, when forward_ has
                // flipped back to its first direction.
                if (loops > 0 && legsDone_ >= 2 * loops) {
                    // Back where it began, heading out again as it first did.
                    factor_ = forward_ ? 0.0f : 1.0f;
                    Sample(factor_, true);
                    finished_ = true;
                    SetEnabled(false);
                    RunFinished();
                    return;
                }
            }
            break;
    }
    if (StepsShown()) {
        Sample(factor_, false);
    }
}

bool Tweener::StepsShown() const {
    return readBy == ReadBy::Anything || GetNode() == nullptr || GetNode()->GetWorld().Drawn();
}

}  // namespace Platform
