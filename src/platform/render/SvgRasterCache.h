#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/render/SdlHandles.h"

namespace Platform {

// Large SVG rasters kept between runs in the cache folder's "svg-rasters", so a start does not
// rasterise the splash's and the menu's full-screen pictures again. A file is named by the SHA-1 of
// the SVG text, of the rasteriser's version and of the size, so a changed picture, size or
// rasteriser simply misses; nothing else invalidates a file. A file that does not read back whole
// (wrong length, header or checksum) is ignored and written anew; files are replaced atomically,
// and the oldest go when there are more than kMaxFiles.
class SvgRasterCache {
public:
    // Rasters smaller than this many pixels are quicker to make than to read.
    static constexpr long kMinPixels = 256 * 256;
    static constexpr std::size_t kMaxFiles = 48;

    // The folder the rasters are kept in; empty when there is no cache folder.
    static std::filesystem::path Folder();
    // The ARGB raster of the SVG at that size, when one was kept; nullptr otherwise.
    static SurfacePtr Find(std::string_view svg, int width, int height);
    // Keeps an ARGB raster of the SVG (too small ones are not kept); failures only cost the next start.
    static void Keep(std::string_view svg, const SDL_Surface& argb);
};

}  // namespace Platform
