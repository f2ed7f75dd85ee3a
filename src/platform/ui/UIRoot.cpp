/*
 * Pushes its virtual height to the main camera on waking, on enabling and in every late update, so
 * the last root to apply wins.
 */
#include "platform/ui/UIRoot.h"

#include "platform/render/Camera.h"

namespace Platform {

void UIRoot::SetVirtualHeight(float height) {
    if (height > 0.0f) {
        virtualHeight_ = height;
        // An inactive root only stores the height; OnEnable applies it later.
        if (IsActiveAndEnabled()) {
            Apply();
        }
    }
}

Vec2 UIRoot::VisibleSize() const {
    const Camera& camera = Camera::Main();
    return {virtualHeight_ * camera.ScreenWidth() / camera.ScreenHeight(), virtualHeight_};
}

void UIRoot::Awake() {
    Apply();
}
void UIRoot::OnEnable() {
    Apply();
}
void UIRoot::LateUpdate(float /*dt*/) {
    Apply();
}

void UIRoot::Apply() const {
    Camera::Main().SetVirtualHeight(virtualHeight_);
}

}  // namespace Platform
