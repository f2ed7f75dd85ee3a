/*
 * Turns a tween's linear progress into eased progress, clamping first so that input outside [0, 1]
 * gives an end value.
 */
#include "platform/scene/TweenCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

float ApplyTweenCurve(TweenCurve curve, float factor) {
    const float t = std::clamp(factor, 0.0f, 1.0f);
    constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
    constexpr float kTwoPi = std::numbers::pi_v<float> * 2.0f;
    switch (curve) {
        case TweenCurve::Linear:
            return t;
        case TweenCurve::EaseIn:
            // Starts slowly, arrives at full speed.
            return 1.0f - std::sin(kHalfPi * (1.0f - t));
        case TweenCurve::EaseOut:
            // Leaves at full speed, settles gently.
            return std::sin(kHalfPi * t);
        case TweenCurve::EaseInOut:
            // The slope is 1 - cos(2 pi t), so 0 at both ends and 2 midway; t = 0.25 gives about
            // 0.09.
            return t - std::sin(kTwoPi * t) / kTwoPi;
    }
    return t;
}

}  // namespace Platform
