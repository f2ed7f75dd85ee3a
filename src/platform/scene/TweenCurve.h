#pragma once

namespace Platform {

// The tween toolkit's curves: factor in [0, 1] -> eased factor in [0, 1], with f(0) = 0, f(1) = 1.
enum class TweenCurve { Linear, EaseIn, EaseOut, EaseInOut };

float ApplyTweenCurve(TweenCurve curve, float factor);

}  // namespace Platform
