#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace HornRush {

// An invisible frame over a band of the screen, from the relative height `bottom` to `top`
// (0 = the screen's bottom edge, 1 its top) across the whole width. It follows the window and the
// interface's zoom, so what is sized from it always covers its band. Its node should sit in a
// full-screen container centred on the screen.
class ScreenAnchor : public Platform::Component {
public:
    float bottom = 0.0f;
    float top = 1.0f;

    void SetEdges(float bottomEdge, float topEdge);
    // Size in UI units now; moves the node to the band's centre.
    Platform::Vec2 Size();
    float Width() { return Size().x; }
    float Height() { return Size().y; }

protected:
    void Awake() override;
    void Update(float dt) override;
};

}  // namespace HornRush
