/*
 * Closed-form projectile formulas, plus a count and a spacing chosen by horizontal speed;
 * GetNumCoins and GetIntervalLength share the band edges 24 and 26, so change them together.
 */
#include "framework/util/UtilGeometry.h"

#include <cmath>

namespace Orlo::Util {

float AngleOfProjectile(float vx, float vy) {
    return std::atan(vy / vx);
}

Platform::Vec2 GetTrajectoryCoordinate(float x, float vx, float vy, float g) {
    return {x, x * vy / vx - 0.5f * g * x * x / (vx * vx)};
}

int GetNumCoins(float vx) {
    if (vx >= 24.0f && vx < 26.0f)
        return 11;
    if (vx >= 26.0f)
        return 13;
    return 9;
}

int GetIntervalLength(float vx, float vy, float g) {
    const float d = (vx >= 24.0f && vx < 26.0f) ? 10.0f : (vx >= 26.0f ? 12.0f : 8.0f);
    // For vx 24, vy 10 and g 10, d is 10 and 480 / 10 / 10 = 4.8 gives 4.
    return static_cast<int>(std::floor(2.0f * vx * vy / g / d));
}

}  // namespace Orlo::Util
