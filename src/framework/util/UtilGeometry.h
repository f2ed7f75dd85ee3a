#pragma once

#include "platform/scene/Math.h"

// Projectile formulas and vector builders of the framework's utility class.
namespace Orlo::Util {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const Vec4&) const = default;
};

// arctan(vy / vx), in radians.
float AngleOfProjectile(float vx, float vy);
// (x, x * vy / vx - 0.5 * g * x^2 / vx^2).
Platform::Vec2 GetTrajectoryCoordinate(float x, float vx, float vy, float g);
// 11 for 24 <= vx < 26, 13 for vx >= 26, otherwise 9.
int GetNumCoins(float vx);
// floor(2 * vx * vy / g / d), d = 10 for 24 <= vx < 26, 12 for vx >= 26, otherwise 8.
int GetIntervalLength(float vx, float vy, float g);

inline Platform::Vec3 UpdateVector3(Platform::Vec3 /*v*/, float x, float y, float z) {
    return {x, y, z};
}
inline Vec4 UpdateVector4(Vec4 /*v*/, float x, float y, float z, float w) {
    return {x, y, z, w};
}

}  // namespace Orlo::Util
