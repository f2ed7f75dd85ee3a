#pragma once

#include "platform/render/Affine2D.h"
#include "platform/scene/Math.h"

namespace Platform {

// The view: virtualHeight world units fill the screen's height, the world origin (or the
// centre point) sits in the middle of the screen, y points up; widths follow the aspect.
// Screen points are pixels from the top-left corner, y down, as input events give them.
class Camera {
public:
    // The one view the game is drawn and touched through. Headless runs keep the default
    // 720 x 1280 screen.
    static Camera& Main();

    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    void SetVirtualHeight(float height);
    float VirtualHeight() const { return virtualHeight_; }
    void SetCenter(Vec2 center) { center_ = center; }
    Vec2 Center() const { return center_; }

    float PixelsPerUnit() const { return height_ / virtualHeight_; }
    // Visible world size (width follows the screen's aspect).
    Vec2 VisibleSize() const { return {width_ / PixelsPerUnit(), virtualHeight_}; }

    Affine2D WorldToScreenMatrix() const;
    Vec2 WorldToScreen(Vec2 world) const { return WorldToScreenMatrix().Apply(world); }
    Vec2 ScreenToWorld(Vec2 screen) const;

private:
    int width_ = 720;
    int height_ = 1280;
    float virtualHeight_ = 1280.0f;
    Vec2 center_;
};

}  // namespace Platform
