#pragma once

#include "platform/scene/Component.h"

namespace HornRush {

// Grows its node, and everything on it, so that a picture made for designHeight UI units still
// covers the view when the view shows more than that (a window taller than 9:16 raises the UI
// root's height). What lies on the picture stays where the picture has it. Never shrinks.
class CoverHeight : public Platform::Component {
public:
    explicit CoverHeight(float designHeight) : designHeight_(designHeight) {}

    // The scale that lets a picture of this height cover a view of that height.
    static float ScaleFor(float designHeight, float viewHeight);

protected:
    void Start() override;
    void LateUpdate(float dt) override;

private:
    void Apply();
    float designHeight_;
    float viewHeight_ = 0.0f;  // the view height last applied
};

}  // namespace HornRush
