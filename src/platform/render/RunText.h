#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/render/SdlHandles.h"

namespace Platform {

// Text with characters the main typeface lacks: each line is cut into runs of characters one face
// of the font library's chain draws, every run drawn with its face and set on the main face's
// baseline; a face of fixed-size pictures (colour emoji) is scaled to the main face's line.
class RunText {
public:
    // Fill over outline (outline 0: none), lines at '\n' aligned -1 left, 0 centre, 1 right;
    // ARGB, the colours opaque (the caller applies the alpha). Null without a main font.
    static SurfacePtr Render(std::string_view text, int pixelSize, int outline, std::uint32_t rgba,
                             std::uint32_t outlineRgba, int align);
    // The fill's size in pixels, as Render lays it out without an outline.
    static std::pair<int, int> Measure(std::string_view text, int pixelSize);
};

}  // namespace Platform
