/*
 * Scales a node so that its picture covers the view's height. Start applies the scale once, and
 * LateUpdate follows later changes by comparing the height with the one last applied.
 */
#include "game/shell/CoverHeight.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/Node.h"

namespace HornRush {

float CoverHeight::ScaleFor(float designHeight, float viewHeight) {
    if (designHeight <= 0.0f) {
        return 1.0f;
    }
    // For a design height of 1280, a view of 1600 gives 1.25 and a view of 1000 stays at 1.
    return std::max(1.0f, viewHeight / designHeight);
}

void CoverHeight::Start() {
    Apply();
}

void CoverHeight::LateUpdate(float /*dt*/) {
    Apply();
}

void CoverHeight::Apply() {
    const float viewHeight = Platform::Camera::Main().VisibleSize().y;
    // Only when the view changed: nothing to do on most frames.
    if (viewHeight == viewHeight_) {
        return;
    }
    viewHeight_ = viewHeight;
    const float scale = ScaleFor(designHeight_, viewHeight);
    GetNode()->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace HornRush
