/*
 * Renders a world or one subtree offscreen and saves it as a PNG. Both entry points pass their
 * drawing as a callable to one template, which creates the renderer, camera and context and opens
 * the frame before the call, then ends the frame and saves the file.
 */
#include "platform/render/Screenshot.h"

#include "platform/render/Camera.h"
#include "platform/render/FrameOverlay.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"

namespace Platform {
namespace {

template <typename DrawFn>
bool Render(const std::filesystem::path& file, int width, int height, std::string* error, DrawFn draw) {
    auto renderer = Renderer::CreateOffscreen(width, height);
    if (renderer == nullptr) {
        if (error != nullptr) {
            *error = "no renderer for the picture";
        }
        return false;
    }
    // Works on a copy, so the picture's size does not replace the main camera's screen size.
    Camera camera = Camera::Main();
    camera.SetScreenSize(width, height);
    SceneRenderer scene;
    renderer->BeginFrame(SceneRenderer::kClearColor);
    RenderContext context(*renderer, camera);
    draw(scene, context);
    renderer->EndFrame();
    return renderer->SavePng(file, error);
}

}  // namespace

bool Screenshot::RenderWorld(const World& world, const std::filesystem::path& file, int width, int height,
                             std::string* error, FrameOverlay* overlay) {
    return Render(file, width, height, error, [&](SceneRenderer& s, RenderContext& c) {
        // Must run before the overlay, which is given the count this call leaves behind.
        s.DrawWorld(c, world);
        if (overlay != nullptr) {
            overlay->DrawOver(c, s.LastDrawn());
        }
    });
}

bool Screenshot::RenderTree(const Node& root, const std::filesystem::path& file, int width, int height,
                            std::string* error) {
    return Render(file, width, height, error,
                  [&](SceneRenderer& s, RenderContext& c) { s.DrawTree(c, root); });
}

}  // namespace Platform
