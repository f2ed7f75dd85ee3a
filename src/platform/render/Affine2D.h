#pragma once

#include <cmath>
#include <numbers>

#include "platform/scene/Math.h"

namespace Platform {

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty). Node transforms, skeleton
// bones and the camera compose as these; a negative determinant in world space is a mirror.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise in degrees (y up).
    static Affine2D Rotate(float degrees) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate * Rotate * Scale, the usual placement of a child in its parent.
    static Affine2D TRS(Vec2 t, float degrees, Vec2 s) {
        Affine2D m = degrees == 0.0f ? Affine2D{} : Rotate(degrees);
        m.a *= s.x;
        m.b *= s.x;
        m.c *= s.y;
        m.d *= s.y;
        m.tx = t.x;
        m.ty = t.y;
        return m;
    }

    // (this * o)(p) = this(o(p)).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    constexpr Vec2 Origin() const { return {tx, ty}; }
    // Identity for a map that cannot be inverted (a zero scale).
    constexpr Affine2D Inverse() const {
        const float det = Determinant();
        if (det == 0.0f) {
            return {};
        }
        const float i = 1.0f / det;
        return {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
    }
    constexpr bool operator==(const Affine2D&) const = default;
};

}  // namespace Platform
