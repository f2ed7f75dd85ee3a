#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenCurve.h"

namespace Platform {

// A tween of the toolkit: a component that animates one property of its node while it is enabled
// and, when it completes, runs its finished callbacks and disables itself. Enabling it again plays
// it again from where its factor stands (ResetToBeginning first to replay from the start).
//
// Tweens run in the tween pass of the frame, after routines, in game time unless ignoreTimeScale.
// There is one tween component per property and node, so Begin of the same kind on the same node
// replaces the running tween:
//
//     TweenPosition::Begin(*card, 0.8f, {120, 330, 0}).curve = TweenCurve::EaseOut;
//
// style: Once plays from -> to; Loop restarts at `from`; PingPong goes there and back. loops counts
// plays (Loop) or there-and-back cycles (PingPong); 0 = forever. Duration 0 sets the end value at once
// and reports completion in the next tween pass.
class Tweener : public Component {
public:
    enum class Style { Once, Loop, PingPong };

    TweenCurve curve = TweenCurve::Linear;
    Style style = Style::Once;
    float duration = 1.0f;
    float delay = 0.0f;
    int loops = 0;
    bool ignoreTimeScale = false;
    // What reads the tweened property besides the tween. One that only drawing reads is left as it
    // stands between start and end in a world that is never drawn: each frame still moves the
    // factor, so the end comes on the same frame and sets the end value, and an explicit Sample or
    // Finish sets it as always. Opacity and tint tweens are so by kind; a purely decorative tween
    // of another property (a glow's pulse) may be declared so.
    enum class ReadBy { Anything, DrawingOnly };
    ReadBy readBy = ReadBy::Anything;

    // Finished callbacks: run once each time the tween completes (not when replaced or destroyed).
    using CallbackId = std::uint64_t;
    CallbackId AddOnFinished(std::function<void()> callback);
    void RemoveOnFinished(CallbackId id);
    // Replaces every finished callback with this one.
    void SetOnFinished(std::function<void()> callback);
    void ClearOnFinished();
    std::size_t OnFinishedCount() const { return onFinished_.size(); }

    // 0 at `from`, 1 at `to` (before the curve).
    float TweenFactor() const { return factor_; }
    bool Forward() const { return forward_; }
    bool IsPlaying() const { return IsActiveAndEnabled() && !finished_; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the start of the play direction, delay included; the property is set there.
    void ResetToBeginning();
    // Sets the property for a factor (before the curve) in [0, 1].
    void Sample(float factor, bool isFinished);
    // Plays to the end at once: property at its end value, finished callbacks run.
    void Finish();

    // The standard start of a tween of type T on a node: reuses the node's tween of that type (or
    // adds one), resets it to the start with this duration and enables it. Callers set from/to.
    template <typename T>
    static T& Begin(Node& node, float duration) {
        static_assert(std::is_base_of_v<Tweener, T>, "Begin needs a Tweener type");
        T* tween = node.GetComponent<T>();
        if (tween == nullptr) {
            tween = node.AddComponent<T>();
        }
        tween->Restart(duration);
        return *tween;
    }

protected:
    // Sets the property for an eased factor (factor after the curve).
    virtual void OnUpdate(float easedFactor, bool isFinished) = 0;
    // Advances the tween by one frame; groups that drive other tweens override it.
    virtual void TweenUpdate(float dt);
    void RunFinished();

private:
    friend class World;
    void Restart(float newDuration);
    // Whether a step on the way is set on the property (see readBy).
    bool StepsShown() const;

    struct Callback {
        CallbackId id;
        std::function<void()> fn;
    };
    std::vector<Callback> onFinished_;
    CallbackId nextCallbackId_ = 1;
    float factor_ = 0.0f;
    float delayLeft_ = 0.0f;
    int legsDone_ = 0;
    bool fresh_ = true;  // the delay is taken on the first frame after a (re)start
    bool forward_ = true;
    bool finished_ = false;
    bool registered_ = false;
};

}  // namespace Platform
