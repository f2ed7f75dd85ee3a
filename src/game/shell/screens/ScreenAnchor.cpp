/*
 * Keeps a node centred on its band of the visible screen, recomputing on waking, on updates and on
 * each size query.
 */
#include "game/shell/screens/ScreenAnchor.h"

#include "platform/render/Camera.h"
#include "platform/scene/Node.h"

namespace HornRush {

void ScreenAnchor::SetEdges(float bottomEdge, float topEdge) {
    bottom = bottomEdge;
    top = topEdge;
    Size();
}

Platform::Vec2 ScreenAnchor::Size() {
    const Platform::Vec2 screen = Platform::Camera::Main().VisibleSize();
    // Heights are measured from the screen's centre: with 1280 units visible, 0.75 gives 320.
    const float lower = (bottom - 0.5f) * screen.y;
    const float upper = (top - 0.5f) * screen.y;
    GetNode()->SetLocalPosition({0.0f, (lower + upper) / 2.0f, 0.0f});
    return {screen.x, upper - lower};
}

void ScreenAnchor::Awake() {
    Size();
}

void ScreenAnchor::Update(float /*dt*/) {
    Size();
}

}  // namespace HornRush
