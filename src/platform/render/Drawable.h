#pragma once

namespace Platform {

class RenderContext;

// Implemented by components that draw (widgets, skeletons, particles). The renderer walks
// the active tree and calls Draw on every enabled Drawable component of an active node, in
// drawing order: effective depth (the node's Depth() plus its ancestors', higher on top),
// ties in tree order (parents before children, earlier siblings first). During the call the
// context's World() is the node's transform and its colours are multiplied by the node's
// effective tint and opacity.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(RenderContext& context) = 0;
};

}  // namespace Platform
