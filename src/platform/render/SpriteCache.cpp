/*
 * Turns SVG sprites into SDL textures of a requested size and keeps them in a least-recently-used
 * cache. Get builds a key and looks it up; on a miss Create obtains the plain picture, applies the
 * radial cut, tint and pose to it, and Insert stores the texture. Plain pictures can come from a
 * second, smaller list of base surfaces, which spares variants of one sprite a new rasterisation.
 * map_ holds iterators into lru_, so the two must change together. Assets that failed are
 * remembered in broken_ and refused until Clear.
 */
#include "platform/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/SurfaceOps.h"
#include "platform/render/SvgRasterCache.h"

namespace Platform {
namespace {

constexpr int kMaxSide = 4096;

// A raster side for a size in pixels, safe for any float: a sprite with an extreme native size or
// slice must not overflow the conversion to int.
int RasterSide(double pixels) {
    // The negated test also catches NaN, which fails every comparison, and gives 1. Otherwise 12.3
    // becomes 13 and 5000 becomes 4096.
    if (!(pixels >= 1.0)) {
        return 1;
    }
    return pixels >= kMaxSide ? kMaxSide : static_cast<int>(std::ceil(pixels));
}

SurfacePtr LoadSvg(const std::string& svg, int width, int height) {
    if (SurfacePtr kept = SvgRasterCache::Find(svg, width, height)) {
        return kept;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, width, height));
    // The loader leaves the stream open, so it is closed here whether or not loading worked; the
    // stream only reads the string's memory.
    SDL_RWclose(rw);
    if (raw == nullptr) {
        return nullptr;
    }
    SurfacePtr argb = SurfaceOps::ToArgb(std::move(raw));
    // Kept only at exactly the requested size, because Find looks it up by that size.
    if (argb != nullptr && argb->w == width && argb->h == height) {
        SvgRasterCache::Keep(svg, *argb);
    }
    return argb;
}

// A float written exactly (hexadecimal).
std::string Exact(float value) {
    // Rounded decimals could give two different insets the same recipe, and so the wrong kept
    // picture.
    char text[48];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

// Everything a texture's pixels depend on beyond its SVG rasterised at rasterW x rasterH, for the
// raster cache: the nine slices or the stretch that make it width x height, and the SDL that
// scaled it. Empty when the texture is that raster itself. Bump "v1" when the composing changes.
std::string Recipe(const SpriteAsset& asset, int rasterW, int rasterH, int width, int height) {
    const SpriteInsets& slice = asset.Slice();
    if (!slice.Any() && rasterW == width && rasterH == height) {
        return {};
    }
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    std::string recipe = slice.Any() ? "v1 nine-slice " + Exact(slice.left) + " " + Exact(slice.top) + " " +
                                           Exact(slice.right) + " " + Exact(slice.bottom)
                                     : "v1 stretch";
    recipe += " from " + std::to_string(rasterW) + "x" + std::to_string(rasterH) + " by SDL " +
              std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch);
    return recipe;
}

}  // namespace

// Packs small fields side by side so that 64x32 and 32x64 differ, and multiplies between fields so
// that their order counts. The last shift folds high bits into the low ones.
std::size_t SpriteCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.asset;
    h = h * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(k.width) << 16 | k.height);
    h = h * 0x9E3779B97F4A7C15ull ^ k.tint;
    h = h * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(k.border) << 16 | k.radial);
    h = h * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(k.pose.turn) << 8 | k.pose.flip);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

SpriteCache::Pose SpriteCache::PoseFor(float degreesClockwise, int flip) {
    if (!std::isfinite(degreesClockwise)) {
        degreesClockwise = 0;
    }
    // Rounds to the nearest step and drops whole turns. The remainder keeps its sign in C++, so
    // step -1 is then lifted to kTurnSteps - 1 before the cast to unsigned.
    long step = std::lround(degreesClockwise / kTurnStepDegrees) % kTurnSteps;
    if (step < 0) {
        step += kTurnSteps;
    }
    return Pose{static_cast<std::uint16_t>(step), static_cast<std::uint8_t>(flip & 3)};
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, bool bakeTint, std::size_t budgetBytes, bool adaptive)
    : renderer_(renderer), bakeTint_(bakeTint), adaptive_(adaptive), budget_(budgetBytes) {}

SpriteCache::~SpriteCache() = default;

// Destroys the textures, so pointers in entries handed out earlier become invalid. Emptying
// broken_ gives failed assets another try.
void SpriteCache::Clear() {
    map_.clear();
    lru_.clear();
    bytes_ = 0;
    bases_.clear();
    baseBytes_ = 0;
    broken_.clear();
}

int SpriteCache::RasterSize(int pixels, bool exact) {
    pixels = std::clamp(pixels, 1, kMaxSide);
    if (exact) {
        return pixels;
    }
    // About six percent steps: small sprites to a multiple of 4, larger to 1/16 of their octave.
    int step = 4;
    if (pixels > 64) {
        int octave = 1;
        while (octave * 2 <= pixels) {
            octave *= 2;
        }
        step = octave / 16;
    }
    // Rounds up, so the texture is not smaller than asked below the cap: 150 has octave 128 and
    // step 8 and becomes 152; 1000 has step 32 and becomes 1024.
    return std::min(kMaxSide, (pixels + step - 1) / step * step);
}

// Gives the size at which the SVG itself is rasterised, not that of the finished picture.
// Rasterise and Create both call it, so the recipe names the raster that is really used.
std::pair<int, int> SpriteCache::RasterSizeFor(const SpriteAsset& asset, int width, int height,
                                               float borderScale) {
    const float nw = asset.Width();
    const float nh = asset.Height();
    const SpriteInsets& slice = asset.Slice();
    if (!slice.Any()) {
        // Cover the target with one uniform scale; the rest of the way is stretched.
        const float scale = std::max(width / nw, height / nh);
        // A 100x50 sprite wanted at 64x64 has scale max(0.64, 1.28), is rasterised at 128x64 and
        // is then squeezed to 64 wide.
        return {RasterSide(static_cast<double>(nw) * scale), RasterSide(static_cast<double>(nh) * scale)};
    }
    // Nine slices: the borders at borderScale pixels per unit, smaller when the target is too
    // small for them; the edges and the middle are stretched.
    float scale = borderScale > 0 ? borderScale : 1.0f;
    // Borders of 20 and 20 units in a target 30 wide limit the scale to 0.75, making each 15
    // pixels. The test also avoids dividing by zero.
    if (slice.left + slice.right > 0) {
        scale = std::min(scale, width / (slice.left + slice.right));
    }
    if (slice.top + slice.bottom > 0) {
        scale = std::min(scale, height / (slice.top + slice.bottom));
    }
    return {RasterSide(static_cast<double>(nw) * scale), RasterSide(static_cast<double>(nh) * scale)};
}

SurfacePtr SpriteCache::Rasterise(const SpriteAsset& asset, int width, int height, float borderScale) {
    // Counts requests, including those LoadSvg answers from the raster cache.
    ++rasterisations_;
    const float nw = asset.Width();
    const float nh = asset.Height();
    const SpriteInsets& slice = asset.Slice();
    const auto [rw, rh] = RasterSizeFor(asset, width, height, borderScale);
    SurfacePtr raster = LoadSvg(asset.Svg(), rw, rh);
    if (raster == nullptr) {
        return nullptr;
    }
    if (!slice.Any()) {
        if (raster->w == width && raster->h == height) {
            return raster;
        }
        return SurfaceOps::Stretch(*raster, width, height);
    }
    // Measured from the actual raster, since rounding up and the cap can move its sides away from
    // the ideal scale, differently for each axis.
    const float sx = raster->w / nw;
    const float sy = raster->h / nh;
    auto px = [](float v, int limit) {
        return std::isfinite(v)
                   ? static_cast<int>(std::lround(std::clamp(v, 0.0f, static_cast<float>(limit))))
                   : 0;
    };
    // Each second border gets at most what the first leaves, so the middle of the source cannot
    // have a negative size. A border that is not finite counts as 0.
    int l = px(slice.left * sx, raster->w);
    int r = px(slice.right * sx, raster->w - l);
    int t = px(slice.top * sy, raster->h);
    int b = px(slice.bottom * sy, raster->h - t);
    // Rounding can make the borders too wide for the target: two of 2.5 pixels both round to 3,
    // and in a width of 5 the right one is cut to 2, leaving an empty middle.
    l = std::min(l, width);
    r = std::min(r, width - l);
    t = std::min(t, height);
    b = std::min(b, height - t);
    SurfacePtr out = SurfaceOps::NewArgb(width, height);
    if (out == nullptr) {
        return nullptr;
    }
    // Source and target share the same border sizes, so the corners are copied pixel for pixel
    // while the edges and the middle take up the difference.
    const int srcX[4] = {0, l, raster->w - r, raster->w};
    const int dstX[4] = {0, l, width - r, width};
    const int srcY[4] = {0, t, raster->h - b, raster->h};
    const int dstY[4] = {0, t, height - b, height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            SDL_Rect dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            SurfaceOps::CopyRect(*raster, src, *out, dst);
        }
    }
    return out;
}

// Returns a copy because Create cuts and tints the surface in place, which would spoil the base
// for later variants.
SurfacePtr SpriteCache::BaseCopy(const SpriteAsset& asset, const Key& plain) {
    auto it = std::find_if(bases_.begin(), bases_.end(), [&](const Base& b) { return b.key == plain; });
    if (it == bases_.end()) {
        SurfacePtr surface = Rasterise(asset, plain.width, plain.height, plain.border / 64.0f);
        if (surface == nullptr) {
            return nullptr;
        }
        KeepBase(plain, std::move(surface));
        it = bases_.begin();
    } else if (it != bases_.begin()) {
        bases_.splice(bases_.begin(), bases_, it);
    }
    // Found or newly made, the base is at the front by now.
    SDL_Surface& base = *bases_.front().surface;
    SurfacePtr copy = SurfaceOps::NewArgb(base.w, base.h);
    if (copy != nullptr) {
        SDL_Rect all{0, 0, base.w, base.h};
        SurfaceOps::CopyRect(base, all, *copy, all);
    }
    return copy;
}

SpriteCache::Entry SpriteCache::Get(const SpriteAsset& asset, int width, int height, std::uint32_t tint,
                                    float borderScale, float radial, bool clockwise, Pose pose) {
    if (width <= 0 || height <= 0 || radial <= 0.0f || broken_.count(asset.Id()) != 0) {
        return {};
    }
    const bool sliced = asset.Slice().Any();
    // Border scale in 1/64 steps; it only matters for sliced sprites.
    const std::uint16_t border =
        sliced ? static_cast<std::uint16_t>(std::clamp(std::lround(borderScale * 64.0f), 1L, 65535L)) : 0;
    const long turn = std::clamp(std::lround(radial * 4096.0f), 0L, 4096L);
    // A turn needs no more than 13 bits, so the top bit can mark counterclockwise: half a turn
    // that way is 2048 | 0x8000 = 0x8800. A full circle leaves it clear, so both directions share
    // one texture.
    const auto radialKey = static_cast<std::uint16_t>(turn | (turn < 4096 && !clockwise ? 0x8000 : 0));
    // Small sprites (particles, dots) are tinted by modulation even in software: the slow blit
    // costs little on a few hundred pixels, while baking would make a texture for every colour
    // a particle passes through.
    const bool bake = bakeTint_ && width * height > kModulatedArea;
    // White stands for no baked tint, so all colours of a modulated sprite share one texture.
    const std::uint32_t bakedTint = bake ? tint : 0xFFFFFFFFu;
    auto keyFor = [&](bool exact) {
        return Key{asset.Id(),
                   static_cast<std::uint16_t>(RasterSize(width, exact)),
                   static_cast<std::uint16_t>(RasterSize(height, exact)),
                   bakedTint,
                   border,
                   radialKey,
                   pose};
    };
    // A cache that bakes tints uses exact sizes; otherwise sizes are rounded up in steps, so a
    // slowly changing size reuses textures.
    const Key key = keyFor(bakeTint_);
    Entry entry = Find(key);
    if (entry.texture == nullptr) {
        entry = Create(asset, key, turn, clockwise);
    }
    // Also true for a white tint that was not baked, as there is nothing left to modulate.
    entry.tintBaked = bakedTint == tint;
    return entry;
}

SpriteCache::Entry SpriteCache::Find(const Key& key) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        return {};
    }
    // Splicing moves the slot without invalidating the iterators in map_.
    lru_.splice(lru_.begin(), lru_, it->second);
    Slot& slot = *it->second;
    // Marks the slot as used in this frame, which protects it from Evict.
    slot.frame = frame_;
    return {slot.texture.get(), slot.width, slot.height, bakeTint_};
}

SpriteCache::Entry SpriteCache::Create(const SpriteAsset& asset, const Key& key, long turn, bool clockwise) {
    const bool derived = key.tint != 0xFFFFFFFFu || turn < 4096 || key.pose != Pose{};
    // The same sprite and size before tint, radial cut and pose: the key under which base surfaces
    // are shared.
    const Key plain{key.asset, key.width, key.height, 0xFFFFFFFFu, key.border, 4096, Pose{}};
    SurfacePtr surface;
    if (adaptive_) {
        surface = Shrunk(asset, plain);
    } else if (derived) {
        surface = BaseCopy(asset, plain);
    } else {
        // The finished picture may be kept from an earlier run, composed and at this size.
        const auto [rw, rh] = RasterSizeFor(asset, key.width, key.height, key.border / 64.0f);
        const std::string recipe = Recipe(asset, rw, rh, key.width, key.height);
        if (TexturePtr kept =
                SvgRasterCache::FindTexture(renderer_, asset.Svg(), key.width, key.height, recipe)) {
            return Insert(key, std::move(kept), key.width, key.height);
        }
        surface = Rasterise(asset, key.width, key.height, key.border / 64.0f);
        // An empty recipe means the picture is the bare raster, which LoadSvg has already offered
        // to the raster cache.
        if (surface != nullptr && !recipe.empty()) {
            SvgRasterCache::Keep(asset.Svg(), *surface, recipe);
        }
    }
    if (surface == nullptr) {
        // Blocks the asset at every size, not just this one, so a failing sprite is not retried on
        // each draw.
        broken_.insert(asset.Id());
        Log::WarnOnce("sprite-raster:" + asset.Name(),
                      "Sprite \"" + asset.Name() + "\" cannot be rasterised: " + IMG_GetError());
        return {};
    }
    // The cut comes before the pose, so its start and direction turn and flip with the picture.
    if (turn < 4096) {
        SurfaceOps::KeepRadial(*surface, turn / 4096.0f, clockwise);
    }
    if (key.tint != 0xFFFFFFFFu) {
        SurfaceOps::Multiply(*surface, key.tint);
    }
    if (key.pose != Pose{}) {
        surface = SurfaceOps::Turned(*surface, key.pose.turn * kTurnStepDegrees, key.pose.flip);
        if (surface == nullptr) {
            return {};
        }
    }
    // Takes the size from the surface, not the key, since Turned may have replaced it with one of
    // other dimensions.
    return Insert(key, TexturePtr(SDL_CreateTextureFromSurface(renderer_, surface.get())), surface->w,
                  surface->h);
}

// Expects a key that is not in map_ yet; Get calls Create only after Find has missed. A failed
// texture is not recorded as broken, so the next Get tries again.
SpriteCache::Entry SpriteCache::Insert(const Key& key, TexturePtr texture, int width, int height) {
    if (texture == nullptr) {
        Log::WarnOnce("sprite-texture", std::string("Cannot create sprite textures: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    lru_.push_front(Slot{key, std::move(texture), width, height, bytes, frame_});
    map_.emplace(key, lru_.begin());
    bytes_ += bytes;
    // The pointer stays valid through Evict, because the new slot carries the current frame
    // number.
    Entry result{lru_.front().texture.get(), width, height, bakeTint_};
    Evict();
    return result;
}

SurfacePtr SpriteCache::Shrunk(const SpriteAsset& asset, const Key& plain) {
    // Any raster of this sprite from its size up to half as large again will do.
    auto fits = [&](const Base& b) {
        const int w = b.surface->w;
        const int h = b.surface->h;
        return b.key.asset == plain.asset && b.key.border == plain.border && w >= plain.width &&
               h >= plain.height && 2 * w <= 3 * plain.width && 2 * h <= 3 * plain.height;
    };
    auto it = std::find_if(bases_.begin(), bases_.end(), fits);
    if (it == bases_.end()) {
        // A little larger than asked, so that a shrinking zoom keeps using it for a while.
        constexpr float kAhead = 1.25f;
        Key big = plain;
        // For a sprite 100 wide the base is made 125 wide, which then serves widths from 84 to 125
        // under the test above.
        big.width =
            static_cast<std::uint16_t>(std::min(kMaxSide, static_cast<int>(std::ceil(plain.width * kAhead))));
        big.height = static_cast<std::uint16_t>(
            std::min(kMaxSide, static_cast<int>(std::ceil(plain.height * kAhead))));
        // The border scale grows by the same factor, so shrinking the base brings the borders back
        // to the requested size. The key keeps the original border, which later lookups compare.
        SurfacePtr raster = Rasterise(asset, big.width, big.height, big.border / 64.0f * kAhead);
        if (raster == nullptr) {
            return nullptr;
        }
        KeepBase(big, std::move(raster));
        it = bases_.begin();
    } else if (it != bases_.begin()) {
        bases_.splice(bases_.begin(), bases_, it);
    }
    return SurfaceOps::Stretch(*bases_.front().surface, plain.width, plain.height);
}

void SpriteCache::KeepBase(const Key& key, SurfacePtr surface) {
    constexpr std::size_t kBaseBudget = 24u << 20;
    const std::size_t bytes = static_cast<std::size_t>(surface->w) * surface->h * 4;
    bases_.push_front(Base{key, std::move(surface), bytes});
    baseBytes_ += bytes;
    // The newest base stays even if it alone exceeds the 24 MiB, as both callers read it from the
    // front straight afterwards.
    while (baseBytes_ > kBaseBudget && bases_.size() > 1) {
        baseBytes_ -= bases_.back().bytes;
        bases_.pop_back();
    }
}

void SpriteCache::Evict() {
    // Find and Insert put slots at the front with the current frame number, so once the last slot
    // belongs to this frame the rest do too. Textures handed out in this frame therefore survive,
    // even if the cache stays over budget.
    while (bytes_ > budget_ && !lru_.empty() && lru_.back().frame != frame_) {
        bytes_ -= lru_.back().bytes;
        // The key lives in the slot, so the map entry has to go before the slot does.
        map_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

}  // namespace Platform
