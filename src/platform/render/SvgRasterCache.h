#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/render/SdlHandles.h"

namespace Platform {

// SVG rasters kept between runs in the cache folder's "svg-rasters" (a RasterFolder), so a start
// does not rasterise the splash's and the menu's pictures again (a full-screen one takes about
// 100 ms, a menu's two dozen buttons and cards about 50 ms together; reading one back takes well
// under a millisecond). The key is the SVG text, the rasteriser's version and the recipe, and the
// size is in the file's name, so a changed picture, size or rasteriser simply misses; nothing else
// invalidates a file. The recipe names what was done to the raster after rasterising it (a
// nine-slice sprite composed at its final size, a raster stretched to its target): the caller puts
// in it every input of that work, with the version of the library that did it.
class SvgRasterCache {
public:
    // Rasters smaller than this many pixels are about as quick to make as to read.
    static constexpr long kMinPixels = 64 * 64;
    // A scene keeps a few dozen; a window resized now and then adds sizes.
    static constexpr std::size_t kMaxFiles = 256;

    // The folder the rasters are kept in; empty when there is no cache folder.
    static std::filesystem::path Folder();
    // The ARGB raster of the SVG at that size, when one was kept; nullptr otherwise.
    static SurfacePtr Find(std::string_view svg, int width, int height, std::string_view recipe = {});
    // The same as a texture of that renderer; on the software renderer the file is read straight
    // into the texture's pixels (a full-screen picture is megabytes: no surface in between).
    static TexturePtr FindTexture(SDL_Renderer* renderer, std::string_view svg, int width, int height,
                                  std::string_view recipe = {});
    // Keeps an ARGB raster of the SVG (too small ones are not kept); failures only cost the next start.
    static void Keep(std::string_view svg, const SDL_Surface& argb, std::string_view recipe = {});
};

}  // namespace Platform
