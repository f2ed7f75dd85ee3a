#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/render/SdlHandles.h"
#include "platform/render/SpriteAsset.h"

namespace Platform {

// A raster mirrored and turned on the CPU once, for the software renderer, which would otherwise
// rotate the texture anew on every draw: skeleton bones turn every frame, red's bulls are drawn
// mirrored. Turns are kept in steps of SpriteCache::kTurnStepDegrees, clockwise on screen.
struct SpritePose {
    std::uint16_t turn = 0;  // steps, 0 to SpriteCache::kTurnSteps - 1
    std::uint8_t flip = 0;   // SDL_FLIP_* bits, applied before the turn
    bool operator==(const SpritePose&) const = default;
};

// Textures of SVG sprites rasterised at the size they take on screen, kept in a
// least-recently-used cache bounded in bytes. Nine-slice sprites are composed at the
// exact size, so the corners stay round at any width.
//
// On the software renderer every scaled or colour-modulated copy takes SDL's slow generic
// blitter, so there the exact size and the tint are baked into the texture and a draw is a
// plain blended copy. On a GPU scaling and tinting are free: sizes are rounded up to a few
// steps per octave (a scale tween does not rasterise every frame) and the tint is applied
// as colour modulation.
class SpriteCache {
public:
    // adaptive (a software window): new sizes are shrunk on the CPU from a somewhat larger
    // raster of the same sprite when there is one, so a zoom or a scale tween, which changes
    // every sprite's size every frame, does not rasterise every sprite every frame. Offscreen
    // pictures (screenshots) rasterise every size exactly.
    SpriteCache(SDL_Renderer* renderer, bool bakeTint, std::size_t budgetBytes, bool adaptive = false);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;  // texture size in pixels
        int height = 0;
        bool tintBaked = false;  // the tint is in the pixels; otherwise modulate when drawing
    };

    using Pose = SpritePose;
    static constexpr float kTurnStepDegrees = 2.0f;
    static constexpr int kTurnSteps = 180;
    // The pose closest to a turn of that many degrees clockwise with those flip bits.
    static Pose PoseFor(float degreesClockwise, int flip);

    // Texture for the asset drawn at width x height pixels with the given tint (0xRRGGBBAA).
    // borderScale is the number of pixels per asset unit for nine-slice borders. radial < 1
    // keeps only that part of a turn from twelve o'clock (timers). With a pose the texture holds
    // the picture mirrored and turned (larger than width x height unless the turn is a half turn or
    // none). Returns an entry with a null texture when the SVG cannot be rasterised (logged once).
    Entry Get(const SpriteAsset& asset, int width, int height, std::uint32_t tint, float borderScale,
              float radial = 1.0f, bool clockwise = true, Pose pose = {});

    // Marks the start of a frame: entries used in the running frame are never evicted.
    void NextFrame() { ++frame_; }
    std::size_t Bytes() const { return bytes_; }
    std::size_t Count() const { return map_.size(); }
    // SVG rasterisations so far (the costly part).
    std::size_t Rasterisations() const { return rasterisations_; }
    void Clear();

    // Size a texture is rasterised at for a requested on-screen size.
    static int RasterSize(int pixels, bool exact);

private:
    struct Key {
        std::uint32_t asset;
        std::uint16_t width;
        std::uint16_t height;
        std::uint32_t tint;
        std::uint16_t border;
        std::uint16_t radial;  // 1/4096 of a turn, bit 15 = counter-clockwise; 4096 = whole
        Pose pose;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Slot {
        Key key;
        TexturePtr texture;
        int width;
        int height;
        std::size_t bytes;
        std::uint64_t frame;
    };

    Entry Find(const Key& key);
    Entry Create(const SpriteAsset& asset, const Key& key, long turn, bool clockwise);
    // Takes a new texture of width x height into the cache.
    Entry Insert(const Key& key, TexturePtr texture, int width, int height);
    // The size the SVG is rasterised at for a texture of width x height.
    static std::pair<int, int> RasterSizeFor(const SpriteAsset& asset, int width, int height,
                                             float borderScale);
    SurfacePtr Rasterise(const SpriteAsset& asset, int width, int height, float borderScale);
    // A copy of the plain raster, kept for a while so that fades and timers which change the
    // tint or the radial part every frame do not rasterise the SVG every frame.
    SurfacePtr BaseCopy(const SpriteAsset& asset, const Key& plain);
    SurfacePtr Shrunk(const SpriteAsset& asset, const Key& plain);
    void Evict();

    SDL_Renderer* renderer_;
    bool bakeTint_;
    bool adaptive_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t rasterisations_ = 0;
    std::uint64_t frame_ = 0;
    std::list<Slot> lru_;  // front = most recently used
    std::unordered_map<Key, std::list<Slot>::iterator, KeyHash> map_;
    std::unordered_set<std::uint32_t> broken_;
    struct Base {
        Key key;
        SurfacePtr surface;
        std::size_t bytes;
    };
    std::list<Base> bases_;
    std::size_t baseBytes_ = 0;
    void KeepBase(const Key& key, SurfacePtr surface);
    static constexpr int kModulatedArea = 40 * 40;
};

}  // namespace Platform
