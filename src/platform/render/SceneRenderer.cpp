/*
 * Draws a scene in two phases: a recursive walk collects the drawables with their composed
 * transform, colour and depth into items_, then the list is sorted and drawn. DrawWorld and
 * DrawTree both empty the list and restart order_ before collecting, so nothing carries over from
 * the previous call. RenderFrame wraps this in a frame and hands the overlay the count left by
 * DrawWorld.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/FrameOverlay.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace Platform {
namespace {

// Only the x and y parts of scale and position enter the matrix; z has no effect on drawing.
Affine2D LocalOf(const Node& node) {
    const Vec3 p = node.LocalPosition();
    const Vec3 s = node.LocalScale();
    return {s.x, 0, 0, s.y, p.x, p.y};
}

// Opacity scales the tint's alpha: alpha 0.5 with opacity 0.5 gives 0.25.
Color OwnColor(const Node& node) {
    Color c = node.Tint();
    c.a *= node.Opacity();
    return c;
}

}  // namespace

void SceneRenderer::RenderFrame(Renderer& renderer, const World& world, const Camera& camera, Color clear,
                                FrameOverlay* overlay) {
    renderer.BeginFrame(clear);
    RenderContext context(renderer, camera);
    DrawWorld(context, world);
    if (overlay != nullptr) {
        overlay->DrawOver(context, lastDrawn_);
    }
    renderer.EndFrame();
}

void SceneRenderer::DrawWorld(RenderContext& context, const World& world) {
    items_.clear();
    order_ = 0;
    for (Node* root : world.RootNodes()) {
        if (root->ActiveInHierarchy()) {
            Collect(*root, Affine2D::Identity(), Color::White(), 0);
        }
    }
    DrawCollected(context);
}

void SceneRenderer::DrawTree(RenderContext& context, const Node& root) {
    items_.clear();
    order_ = 0;
    if (root.ActiveInHierarchy()) {
        Affine2D world;
        Color color = Color::White();
        int depth = 0;
        // Climbs from the parent upwards, putting each ancestor on the left. For A above B this
        // gives B, then A * B, the same product Collect builds on its way down.
        for (const Node* n = root.Parent(); n != nullptr; n = n->Parent()) {
            world = LocalOf(*n) * world;
            color = OwnColor(*n) * color;
            depth += n->Depth();
        }
        Collect(root, world, color, depth);
    }
    DrawCollected(context);
}

void SceneRenderer::Collect(const Node& node, const Affine2D& parentWorld, Color parentColor,
                            int parentDepth) {
    const Affine2D world = parentWorld * LocalOf(node);
    const Color color = parentColor * OwnColor(node);
    const int depth = parentDepth + node.Depth();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* component = node.ComponentAt(i);
        if (component == nullptr || component->IsDestroying() || !component->Enabled()) {
            continue;
        }
        if (auto* drawable = dynamic_cast<Drawable*>(component)) {
            items_.push_back(Item{depth, order_++, drawable, world, color});
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        // ActiveSelf is enough here, since the walk only gets this far through active ancestors.
        if (child != nullptr && child->ActiveSelf() && !child->IsDestroying()) {
            Collect(*child, world, color, depth);
        }
    }
}

void SceneRenderer::DrawCollected(RenderContext& context) {
    // std::sort is not stable, so the unique order number is what keeps equal depths in tree
    // order.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const Item& item : items_) {
        context.SetNode(item.world, item.color);
        try {
            item.drawable->Draw(context);
        } catch (const std::exception& e) {
            // A broken widget must not take the frame down with it.
            Log::WarnOnce(std::string("draw:") + e.what(), std::string("Drawing failed: ") + e.what());
        }
    }
    // Counts the collected items, including any whose Draw threw.
    lastDrawn_ = static_cast<int>(items_.size());
}

}  // namespace Platform
