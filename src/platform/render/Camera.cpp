#include "platform/render/Camera.h"

#include <algorithm>

namespace Platform {

Camera& Camera::Main() {
    static Camera camera;
    return camera;
}

void Camera::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Camera::SetVirtualHeight(float height) {
    // A zero or negative height would collapse or flip the view; keep the last good one.
    if (height > 0.0f) {
        virtualHeight_ = height;
    }
}

Affine2D Camera::WorldToScreenMatrix() const {
    const float s = PixelsPerUnit();
    return {s, 0, 0, -s, width_ * 0.5f - center_.x * s, height_ * 0.5f + center_.y * s};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    const float s = PixelsPerUnit();
    return {(screen.x - width_ * 0.5f) / s + center_.x, (height_ * 0.5f - screen.y) / s + center_.y};
}

}  // namespace Platform
