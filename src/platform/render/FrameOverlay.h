#pragma once

namespace Platform {

class RenderContext;

// Drawn over a whole frame once the scene is in it (the debug overlay), so whoever draws a frame,
// window or picture, can put it on top without knowing what it is.
class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;
    // `context` holds the finished scene: its draw calls so far are the scene's, and
    // `sceneDrawables` drawables made them.
    virtual void DrawOver(RenderContext& context, int sceneDrawables) = 0;
};

}  // namespace Platform
