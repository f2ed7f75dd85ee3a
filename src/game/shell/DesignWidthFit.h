#pragma once

#include "platform/scene/Component.h"

namespace HornRush {

// Keeps the whole 720-unit design width on screen: on a window narrower than 9:16 it raises the
// scene's UI root height so the sides are not cut off (the extra room shows above and below);
// on 9:16 and wider windows the root keeps its 1280 units. Sits on the node of the scene's UIRoot.
class DesignWidthFit : public Platform::Component {
public:
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;

    // The UI root height that shows at least the design width on a window of this size.
    static float HeightFor(int screenWidth, int screenHeight);

protected:
    void Start() override;
    void LateUpdate(float dt) override;

private:
    void Apply();
    int width_ = 0;
    int height_ = 0;
};

}  // namespace HornRush
