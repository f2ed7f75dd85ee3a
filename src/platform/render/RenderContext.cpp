/*
 * Turns drawing requests in world units into SDL calls in output pixels. A draw multiplies its
 * colour by the node's colour, leaves early if nothing would show, and has Place split its matrix
 * into centre, size, angle and flip, which Visible then tests against the output. What is left is
 * either filled directly or copied from a texture of the renderer's caches, mostly through Blit.
 * The view matrix and output size are taken once in the constructor, so a context fits one camera
 * state and one output size. Cached textures and the SDL draw state outlive a single draw, so each
 * draw sets the modulation or colour it needs.
 */
#include "platform/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteLibrary.h"

namespace Platform {
namespace {

// Clamps before scaling, so a colour above 1 ends at 255 instead of wrapping round; 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t Pack(Color c, float alpha) {
    return static_cast<std::uint32_t>(Byte(c.r)) << 24 | static_cast<std::uint32_t>(Byte(c.g)) << 16 |
           static_cast<std::uint32_t>(Byte(c.b)) << 8 | Byte(alpha);
}

// Shapes drawn as tinted sprites, so the software renderer blits them like any sprite.
const SpriteAsset& CircleAsset() {
    // Built on the first call and kept for the rest of the run, so every circle shares one asset.
    // It is white because tinting multiplies: white times the tint is the tint itself.
    static const SpriteAsset asset(
        "(circle)",
        "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><circle cx='32' cy='32' r='32' "
        "fill='#ffffff'/></svg>",
        64, 64, {}, 0xFFFFFF01u);
    return asset;
}

const SpriteAsset& SquareAsset() {
    static const SpriteAsset asset(
        "(square)",
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' "
        "fill='#ffffff'/></svg>",
        8, 8, {}, 0xFFFFFF02u);
    return asset;
}

}  // namespace

// A window of 540 by 960 points with 1080 by 1920 output pixels gives kx = ky = 2. The max with 1
// keeps a camera without a size from dividing by zero.
RenderContext::RenderContext(Renderer& renderer, const Camera& camera)
    : renderer_(&renderer), camera_(&camera), outW_(renderer.Width()), outH_(renderer.Height()) {
    // Output pixels may outnumber the window's points (high-density screens).
    const float kx = static_cast<float>(outW_) / std::max(camera.ScreenWidth(), 1);
    const float ky = static_cast<float>(outH_) / std::max(camera.ScreenHeight(), 1);
    // The right-hand matrix applies first: world to screen points, then points to output pixels.
    view_ = Affine2D::Scale({kx, ky}) * camera.WorldToScreenMatrix();
    ppu_ = camera.PixelsPerUnit() * ky;
}

// Splits view times placement into what SDL can draw: a centre, a size, one angle and flips. False
// means the placement has collapsed to a line or point; out is then untouched, and callers must
// stop, because later steps divide by sx and sy.
bool RenderContext::Place(const Affine2D& placement, Vec2 size, Device& out) const {
    const Affine2D m = view_ * placement;
    const float sx = std::hypot(m.a, m.b);
    const float det = m.Determinant();
    if (sx < 1e-6f || std::fabs(det) < 1e-9f) {
        return false;
    }
    // The determinant is the area scale, so dividing it by the x scale leaves the height at right
    // angles to the x axis; a shear is lost. With a = 2, b = 0 and a determinant of -6, sx is 2
    // and sy is 3.
    const float sy = std::fabs(det) / sx;
    // The view flips y, so an unmirrored placement has a negative determinant on screen.
    const bool mirrored = det > 0;
    // A mirrored x axis is turned back before its angle is taken, as the flip already accounts for
    // it. With a = -1 and b = 0 the angle is 0 and only the horizontal flip remains, instead of
    // half a turn plus a flip.
    float angle = mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a);
    angle *= 180.0f / std::numbers::pi_v<float>;
    int flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (std::fabs(std::fabs(angle) - 180.0f) < 0.01f) {
        // Half a turn: the same picture as flipping the other axis (or both), without rotating.
        angle = 0;
        flip = mirrored ? SDL_FLIP_VERTICAL : (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
    } else if (std::fabs(angle) < 0.01f) {
        // Snaps rounding residue to exactly 0, because the faster unrotated paths compare the
        // angle with 0 directly.
        angle = 0;
    }
    out = Device{m, m.tx, m.ty, sx * std::fabs(size.x), sy * std::fabs(size.y), sx, sy, angle, flip};
    return true;
}

// Tests the circle round the box, which holds at whatever angle the box is turned. A 30 by 40 box
// has a radius of 25, so it is dropped once its centre is more than 25 pixels outside an edge.
// Some boxes just off a corner still pass, which costs only a draw.
bool RenderContext::Visible(float cx, float cy, float w, float h) const {
    const float r = 0.5f * std::hypot(w, h);
    return cx + r >= 0 && cy + r >= 0 && cx - r <= outW_ && cy - r <= outH_;
}

// Expects the texture's modulation to be set already. exact counts only for a quad that is neither
// turned nor flipped; otherwise the part is scaled and rotated by SDL.
void RenderContext::Blit(SDL_Texture* texture, int texW, int texH, const Device& d, float u0, float v0,
                         float u1, float v1, bool exact) {
    SDL_Rect src{static_cast<int>(std::lround(u0 * texW)), static_cast<int>(std::lround(v0 * texH)), 0, 0};
    // Both edges are rounded and the width is their difference, so parts that share an edge meet
    // without gap or overlap. For 10 texels and u from 0.25 to 0.75 the edges are 3 and 8, the
    // width 5. A sliver that rounds to nothing is not drawn or counted.
    src.w = static_cast<int>(std::lround(u1 * texW)) - src.x;
    src.h = static_cast<int>(std::lround(v1 * texH)) - src.y;
    if (src.w <= 0 || src.h <= 0) {
        return;
    }
    SDL_Renderer* r = renderer_->Sdl();
    ++drawCalls_;
    if (d.angle == 0 && d.flip == SDL_FLIP_NONE) {
        if (exact) {
            // Same size, whole pixels: SDL's fast blended copy.
            const int x0 = static_cast<int>(std::lround(d.cx - texW * 0.5f));
            const int y0 = static_cast<int>(std::lround(d.cy - texH * 0.5f));
            SDL_Rect dst{x0 + src.x, y0 + src.y, src.w, src.h};
            SDL_RenderCopy(r, texture, &src, &dst);
            return;
        }
        SDL_FRect dst{d.cx - d.w * 0.5f + u0 * d.w, d.cy - d.h * 0.5f + v0 * d.h, (u1 - u0) * d.w,
                      (v1 - v0) * d.h};
        SDL_RenderCopyF(r, texture, &src, &dst);
        return;
    }
    // The part's centre, in the quad's own frame (v runs down, the frame's y up).
    const Vec2 local{(0.5f * (u0 + u1) - 0.5f) * d.w / d.sx, (0.5f - 0.5f * (v0 + v1)) * d.h / d.sy};
    const Vec2 c = d.matrix.Apply(local);
    const float w = (u1 - u0) * d.w;
    const float h = (v1 - v0) * d.h;
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    // The null pivot makes SDL turn the part about the middle of dst, which is why dst is built
    // round the transformed centre.
    SDL_RenderCopyExF(r, texture, &src, &dst, d.angle, nullptr, static_cast<SDL_RendererFlip>(d.flip));
}

void RenderContext::DrawSprite(std::string_view name, const Affine2D& placement, Vec2 size,
                               const SpriteStyle& style) {
    if (const SpriteAsset* asset = SpriteLibrary::Instance().Find(name)) {
        DrawSprite(*asset, placement, size, style);
    }
}

// Takes the first of three routes that fits: a plain fill for one colour, a texture with the pose
// baked in for a turned or flipped whole sprite in software, else Blit with the part to show.
void RenderContext::DrawSprite(const SpriteAsset& asset, const Affine2D& placement, Vec2 size,
                               const SpriteStyle& style) {
    const Color c = style.color * nodeColor_;
    const float alpha = c.a * style.opacity;
    const float amount = std::clamp(style.fillAmount, 0.0f, 1.0f);
    // 0.002 is about half a step of an 8-bit alpha, so nothing noticeable is lost. The fill amount
    // counts only when a fill mode is set.
    if (alpha <= 0.002f || (style.fill != FillMode::None && amount <= 0.0f)) {
        return;
    }
    Device d;
    if (!Place(placement, size, d) || !Visible(d.cx, d.cy, d.w, d.h)) {
        return;
    }
    // A plain rectangle of one colour (a shade, a backdrop) is filled, however large: rasterising a
    // full-screen shade costs far more than drawing it.
    if (asset.Solid() && d.angle == 0 && (style.fill == FillMode::None || amount >= 1.0f)) {
        Color fill = *asset.Solid() * c;
        // Replaces the alpha of the product, which lacks style.opacity.
        fill.a = alpha;
        SDL_Renderer* r = renderer_->Sdl();
        SDL_SetRenderDrawColor(r, Byte(fill.r), Byte(fill.g), Byte(fill.b), Byte(fill.a));
        SDL_FRect rect{d.cx - d.w * 0.5f, d.cy - d.h * 0.5f, d.w, d.h};
        // An opaque fill needs no blending: the software renderer then just writes the pixels.
        const bool opaque = Byte(fill.a) == 255;
        if (opaque) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        }
        SDL_RenderFillRectF(r, &rect);
        if (opaque) {
            // Blending must be put back: FillRect draws translucent colours without setting the
            // mode itself.
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        }
        ++drawCalls_;
        return;
    }
    const int tw = static_cast<int>(std::lround(d.w));
    const int th = static_cast<int>(std::lround(d.h));
    if (tw < 1 || th < 1) {
        return;
    }
    // The part of the quad to show, with v running down from the top. At 0.3 a horizontal fill
    // shows u from 0 to 0.3, and a vertical one v from 0.7 to 1, the bottom. A radial fill keeps
    // the whole quad and is cut in the texture instead.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float radial = 1.0f;
    if (style.fill == FillMode::Horizontal) {
        if (style.fillInverted) {
            u0 = 1.0f - amount;
        } else {
            u1 = amount;
        }
    } else if (style.fill == FillMode::Vertical) {
        if (style.fillInverted) {
            v1 = amount;
        } else {
            v0 = 1.0f - amount;
        }
    } else if (style.fill == FillMode::Radial) {
        radial = amount;
    }
    // The software renderer would turn or mirror the texture anew on every draw (skeleton bones
    // turn every frame, red's bulls are mirrored): a whole quad gets a texture with the pose baked
    // in, in steps of two degrees, copied unscaled round the quad's centre.
    const bool whole = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1 && radial >= 1.0f;
    if (renderer_->IsSoftware() && whole && (d.angle != 0 || d.flip != SDL_FLIP_NONE)) {
        const auto posed = renderer_->Sprites().Get(asset, tw, th, Pack(c, alpha), std::min(d.sx, d.sy), 1.0f,
                                                    true, SpriteCache::PoseFor(d.angle, d.flip));
        if (posed.texture == nullptr) {
            return;
        }
        // A texture with the tint in its pixels needs neutral modulation, or the tint would be
        // applied twice.
        const bool mod = !posed.tintBaked;
        SDL_SetTextureColorMod(posed.texture, mod ? Byte(c.r) : 255, mod ? Byte(c.g) : 255,
                               mod ? Byte(c.b) : 255);
        SDL_SetTextureAlphaMod(posed.texture, mod ? Byte(alpha) : 255);
        SDL_Rect dst{static_cast<int>(std::lround(d.cx - posed.width * 0.5f)),
                     static_cast<int>(std::lround(d.cy - posed.height * 0.5f)), posed.width, posed.height};
        SDL_RenderCopy(renderer_->Sdl(), posed.texture, nullptr, &dst);
        ++drawCalls_;
        return;
    }
    const auto entry = renderer_->Sprites().Get(asset, tw, th, Pack(c, alpha), std::min(d.sx, d.sy), radial,
                                                !style.fillInverted);
    if (entry.texture == nullptr) {
        return;
    }
    // Textures are shared between draws: always set (or clear) the modulation.
    const bool mod = !entry.tintBaked;
    SDL_SetTextureColorMod(entry.texture, mod ? Byte(c.r) : 255, mod ? Byte(c.g) : 255,
                           mod ? Byte(c.b) : 255);
    SDL_SetTextureAlphaMod(entry.texture, mod ? Byte(alpha) : 255);
    // On the software renderer a texture of the quad's own pixel size is copied unscaled, at
    // whole pixels; anything else is drawn scaled.
    const bool exact = renderer_->IsSoftware() && entry.width == tw && entry.height == th;
    Blit(entry.texture, entry.width, entry.height, d, u0, v0, u1, v1, exact);
}

void RenderContext::DrawImage(const Image& image, const Affine2D& placement, Vec2 size, Color color) {
    const Color c = color * nodeColor_;
    if (c.a <= 0.002f || image.Empty()) {
        return;
    }
    Device d;
    if (!Place(placement, size, d) || !Visible(d.cx, d.cy, d.w, d.h) || d.w < 0.5f || d.h < 0.5f) {
        return;
    }
    SDL_Texture* texture = renderer_->Images().Get(image);
    if (texture == nullptr) {
        return;
    }
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
    // Compares rounded sizes, so a 200 by 100 image placed at 200.3 by 99.8 pixels is copied
    // unscaled, on whichever renderer.
    const bool exact = std::lround(d.w) == image.Width() && std::lround(d.h) == image.Height();
    Blit(texture, image.Width(), image.Height(), d, 0, 0, 1, 1, exact);
}

void RenderContext::FillRect(const Affine2D& placement, Vec2 size, Color color) {
    const Color c = color * nodeColor_;
    if (c.a <= 0.002f) {
        return;
    }
    Device d;
    if (!Place(placement, size, d) || !Visible(d.cx, d.cy, d.w, d.h)) {
        return;
    }
    if (d.angle != 0) {
        // SDL's rectangle fill cannot turn, so a rotated one is drawn as a sprite. It gets color
        // and not c, because DrawSprite multiplies by the node's colour itself; a node at half
        // opacity would otherwise count twice and give a quarter.
        DrawSprite(SquareAsset(), placement, size, SpriteStyle{color});
        return;
    }
    SDL_Renderer* r = renderer_->Sdl();
    SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect rect{d.cx - d.w * 0.5f, d.cy - d.h * 0.5f, d.w, d.h};
    SDL_RenderFillRectF(r, &rect);
    ++drawCalls_;
}

void RenderContext::FillCircle(const Affine2D& placement, float radius, Color color) {
    DrawSprite(CircleAsset(), placement, {2.0f * radius, 2.0f * radius}, SpriteStyle{color});
}

void RenderContext::DrawText(std::string_view text, const Affine2D& placement, const TextDrawStyle& style) {
    const Color c = style.color * nodeColor_;
    if (text.empty() || c.a <= 0.002f) {
        return;
    }
    Device d;
    // The block's size is unknown until the text is rendered, so a unit size stands in; only the
    // scales, angle, flip and matrix are used from this, and visibility is tested further down.
    if (!Place(placement, {1, 1}, d)) {
        return;
    }
    const bool bake = renderer_->IsSoftware();
    TextStyle ts;
    ts.pixelSize = std::clamp(static_cast<int>(std::lround(style.fontSize * d.sy)), 1, 512);
    // In software the alpha goes into the text's pixels. Otherwise the text is rendered opaque and
    // faded by modulation, so its style stays the same while it fades.
    ts.color = Pack(c, bake ? c.a : 1.0f);
    // A wanted outline is at least one pixel wide, so it does not vanish at small scales.
    ts.outline = style.outline > 0 ? std::max(1, static_cast<int>(std::lround(style.outline * d.sy))) : 0;
    ts.outlineColor = Pack(style.outlineColor, 1.0f);
    ts.align = style.alignX;
    auto entry = renderer_->Texts().Get(text, ts);
    // Too wide for its box: render smaller rather than squeeze the pixels.
    for (int tries = 0; tries < 3 && entry.texture != nullptr && style.maxWidth > 0 &&
                        entry.width > style.maxWidth * d.sx && ts.pixelSize > 1;
         ++tries) {
        const float k = style.maxWidth * d.sx / entry.width;
        // Scales by the ratio of allowed to actual width: 300 pixels where 150 fit takes size 48
        // to 24. Width need not follow size exactly, hence the retries, each at least one pixel
        // smaller. Text still too wide after three is drawn as it is.
        ts.pixelSize = std::max(1, std::min(ts.pixelSize - 1, static_cast<int>(ts.pixelSize * k)));
        if (ts.outline > 1) {
            ts.outline = std::max(1, static_cast<int>(std::lround(ts.outline * k)));
        }
        entry = renderer_->Texts().Get(text, ts);
    }
    if (entry.texture == nullptr) {
        return;
    }
    if (!bake) {
        SDL_SetTextureAlphaMod(entry.texture, Byte(c.a));
    }
    // Shift the block so that the chosen edge or corner sits at the placement's origin.
    const float bw = entry.width / d.sx;
    const float bh = entry.height / d.sy;
    // Sizes are in the placement's units here, with y up. With alignX -1 and a width of 200 the
    // centre moves 100 to the right, leaving the left edge at the origin.
    const Vec2 centre = d.matrix.Apply({-style.alignX * bw * 0.5f, -style.alignY * bh * 0.5f});
    Device block = d;
    block.cx = centre.x;
    block.cy = centre.y;
    block.w = static_cast<float>(entry.width);
    block.h = static_cast<float>(entry.height);
    // Blit finds the centre of turned text through the matrix and not through cx and cy, so both
    // must move.
    block.matrix.tx = centre.x;
    block.matrix.ty = centre.y;
    if (!Visible(block.cx, block.cy, block.w, block.h)) {
        return;
    }
    Blit(entry.texture, entry.width, entry.height, block, 0, 0, 1, 1, true);
}

// Uses the view's scale alone, so a node's own scale is not included. Measuring at the rounded
// pixel size keeps the result in step with DrawText: at 1.5 pixels per unit, size 21 is measured
// at 32 pixels, and a width of 96 pixels comes back as 64 units.
Vec2 RenderContext::MeasureText(std::string_view text, float fontSize) const {
    const int px = std::clamp(static_cast<int>(std::lround(fontSize * ppu_)), 1, 512);
    auto [w, h] = FontLibrary::Instance().Measure(text, px);
    return {w / ppu_, h / ppu_};
}

}  // namespace Platform
