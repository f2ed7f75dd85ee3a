#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/scene/Math.h"

namespace Platform {

// Nine-slice borders in the asset's own units: the corners keep their size and the edges
// stretch, so one rounded panel or button serves every size.
struct SpriteInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

// One SVG sprite as read from the resources: its source text and what the widgets need to
// know without rasterising it (native size, slice borders).
class SpriteAsset {
public:
    SpriteAsset(std::string name, std::string svg, float width, float height, SpriteInsets slice,
                std::uint32_t id)
        : name_(std::move(name)),
          svg_(std::move(svg)),
          width_(width),
          height_(height),
          slice_(slice),
          id_(id) {}

    const std::string& Name() const { return name_; }
    const std::string& Svg() const { return svg_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    const SpriteInsets& Slice() const { return slice_; }
    // Unique per loaded asset in this process; raster caches key on it.
    std::uint32_t Id() const { return id_; }
    // The one colour of a sprite that is nothing but an opaque rectangle over its whole box (shades,
    // backdrops, rules): renderers fill it instead of rasterising it.
    const std::optional<Color>& Solid() const { return solid_; }
    void SetSolid(std::optional<Color> colour) { solid_ = colour; }

private:
    std::string name_;
    std::string svg_;
    float width_;
    float height_;
    SpriteInsets slice_;
    std::uint32_t id_;
    std::optional<Color> solid_;
};

}  // namespace Platform
