/*
 * Sets the UI root's virtual height from the window's shape. Start and LateUpdate both go through
 * Apply, which remembers the last window size and does the work only when it differs.
 */
#include "game/shell/DesignWidthFit.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

float DesignWidthFit::HeightFor(int screenWidth, int screenHeight) {
    // A window without area has no usable aspect, and a zero height would divide by zero.
    if (screenWidth <= 0 || screenHeight <= 0) {
        return kDesignHeight;
    }
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // A 720x1440 window has aspect 0.5 and gets 720 / 0.5 = 1440; a 1080x1920 one comes to 1280.
    return std::max(kDesignHeight, kDesignWidth / aspect);
}

void DesignWidthFit::Start() {
    Apply();
}

void DesignWidthFit::LateUpdate(float /*dt*/) {
    Apply();
}

void DesignWidthFit::Apply() {
    const Platform::Camera& camera = Platform::Camera::Main();
    // Only when the window changed shape: nothing to do on most frames.
    if (camera.ScreenWidth() == width_ && camera.ScreenHeight() == height_) {
        return;
    }
    width_ = camera.ScreenWidth();
    height_ = camera.ScreenHeight();
    if (auto* root = GetNode()->GetComponent<Platform::UIRoot>()) {
        root->SetVirtualHeight(HeightFor(width_, height_));
    }
}

}  // namespace HornRush
