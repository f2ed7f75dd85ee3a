#pragma once

#include <vector>

#include "platform/render/Affine2D.h"
#include "platform/scene/Math.h"

namespace Platform {

class Camera;
class Drawable;
class FrameOverlay;
class Node;
class RenderContext;
class Renderer;
class World;

// Walks the active tree and draws its Drawable components in drawing order: effective depth
// (a node's Depth() plus its ancestors', so a raised panel lifts its whole subtree), ties in
// tree order. Inactive nodes and disabled components are skipped with everything below.
class SceneRenderer {
public:
    // The default background behind everything (dark navy).
    static constexpr Color kClearColor = Color::FromHex(0x10162B);

    // A whole frame of the world: clear, draw, the overlay (if any) over it, present.
    void RenderFrame(Renderer& renderer, const World& world, const Camera& camera, Color clear = kClearColor,
                     FrameOverlay* overlay = nullptr);
    // Draws every top-level node of the world into an open frame.
    void DrawWorld(RenderContext& context, const World& world);
    // Draws one subtree into an open frame (its ancestors' transforms and tints apply).
    void DrawTree(RenderContext& context, const Node& root);

    // Drawables drawn by the last call.
    int LastDrawn() const { return lastDrawn_; }

private:
    struct Item {
        int depth;
        int order;
        Drawable* drawable;
        Affine2D world;
        Color color;
    };
    void Collect(const Node& node, const Affine2D& parentWorld, Color parentColor, int parentDepth);
    void DrawCollected(RenderContext& context);

    std::vector<Item> items_;  // reused frame to frame
    int order_ = 0;
    int lastDrawn_ = 0;
};

}  // namespace Platform
