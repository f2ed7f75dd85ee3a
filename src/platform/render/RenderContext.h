#pragma once

#include <cstdint>
#include <string_view>

#include "platform/render/Affine2D.h"
#include "platform/render/SdlHandles.h"
#include "platform/scene/Math.h"

namespace Platform {

class Camera;
class Image;
class Renderer;
class SpriteAsset;

// How a sprite's picture is cut for bars and timers.
enum class FillMode { None, Horizontal, Vertical, Radial };

struct SpriteStyle {
    Color color = Color::White();  // tint, alpha included
    float opacity = 1.0f;
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;  // part shown, 0..1
    // Horizontal: fill from the right instead of the left; vertical: from the top instead of
    // the bottom; radial: counter-clockwise instead of clockwise (from twelve o'clock).
    bool fillInverted = false;
};

struct TextDrawStyle {
    float fontSize = 32.0f;  // world units (the UI root's units)
    Color color = Color::White();
    float outline = 0.0f;  // outline width in world units, 0 for none
    Color outlineColor = Color::FromHex(0x1B1E2E);
    // Which point of the text block sits at the placement's origin.
    int alignX = 0;         // -1 left edge, 0 centre, 1 right edge (also aligns the lines)
    int alignY = 0;         // -1 bottom, 0 middle, 1 top
    float maxWidth = 0.0f;  // > 0: a wider text is drawn smaller to fit
};

// What drawing components draw with, in world units (the UI root's units: y up, origin at the
// centre of the screen). A placement is an Affine2D from the drawn thing's own frame (its centre
// at 0, 0) to world space, usually World() (the node's transform) times a local one, so node
// scales, mirrors and positions apply. Colours are multiplied by the node's effective tint and
// opacity. A missing sprite or font draws nothing (reported once).
class RenderContext {
public:
    RenderContext(Renderer& renderer, const Camera& camera);

    Renderer& GetRenderer() const { return *renderer_; }
    const Camera& GetCamera() const { return *camera_; }
    // Output pixels per world unit.
    float PixelsPerUnit() const { return ppu_; }

    // The node being drawn: its world transform and effective tint (alpha = effective opacity).
    const Affine2D& World() const { return world_; }
    Color NodeColor() const { return nodeColor_; }
    void SetNode(const Affine2D& world, Color effectiveColor) {
        world_ = world;
        nodeColor_ = effectiveColor;
    }
    // World() * a local placement (position, counter-clockwise degrees, scale).
    Affine2D Local(Vec2 position, float degrees = 0.0f, Vec2 scale = {1.0f, 1.0f}) const {
        return world_ * Affine2D::TRS(position, degrees, scale);
    }

    // A sprite by name (resources/sprites/<name>.svg), size in the placement's units.
    void DrawSprite(std::string_view name, const Affine2D& placement, Vec2 size,
                    const SpriteStyle& style = {});
    void DrawSprite(const SpriteAsset& asset, const Affine2D& placement, Vec2 size,
                    const SpriteStyle& style = {});
    void DrawImage(const Image& image, const Affine2D& placement, Vec2 size, Color color = Color::White());
    void FillRect(const Affine2D& placement, Vec2 size, Color color);
    void FillCircle(const Affine2D& placement, float radius, Color color);
    void DrawText(std::string_view text, const Affine2D& placement, const TextDrawStyle& style);

    // Size of one block of text in world units as DrawText would draw it at this scale.
    Vec2 MeasureText(std::string_view text, float fontSize) const;

    // Draw calls issued since this context was made (benchmarks, tests).
    int DrawCalls() const { return drawCalls_; }

private:
    // A placement in output pixels: centre, size, clockwise degrees and SDL flip flags.
    struct Device {
        Affine2D matrix;  // view * placement
        float cx, cy, w, h, sx, sy, angle;
        int flip;
    };
    bool Place(const Affine2D& placement, Vec2 size, Device& out) const;
    bool Visible(float cx, float cy, float w, float h) const;
    // Draws the part [u0, u1] x [v0, v1] (v from the top) of a texture over the same part of
    // the placed quad. exact: the texture has the quad's pixel size, copy without scaling.
    void Blit(SDL_Texture* texture, int texW, int texH, const Device& device, float u0, float v0, float u1,
              float v1, bool exact);

    Renderer* renderer_;
    const Camera* camera_;
    Affine2D view_;
    float ppu_;
    int outW_;
    int outH_;
    Affine2D world_;
    Color nodeColor_ = Color::White();
    int drawCalls_ = 0;
};

}  // namespace Platform
