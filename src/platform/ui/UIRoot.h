#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace Platform {

// The root of a scene's interface: the view scales so that VirtualHeight() UI units fill the
// window's height (origin at the centre, y up, widths following the aspect). Zooming the
// match is a change of this height. The last UI root woken drives the main camera.
class UIRoot : public Component {
public:
    static constexpr float kDefaultHeight = 1280.0f;

    explicit UIRoot(float virtualHeight = kDefaultHeight) : virtualHeight_(virtualHeight) {}

    float VirtualHeight() const { return virtualHeight_; }
    // Non-positive heights are ignored.
    void SetVirtualHeight(float height);
    // The visible area in UI units.
    Vec2 VisibleSize() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate(float dt) override;

private:
    void Apply() const;
    float virtualHeight_;
};

}  // namespace Platform
