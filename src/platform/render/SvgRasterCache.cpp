/*
 * Stores finished SVG rasters on disk and reads them back through one shared RasterFolder. Lookups
 * and stores build the same key from the SVG text, the linked SDL_image version and the recipe, so
 * a raster is found again only under the recipe it was kept with. Pictures below the pixel limit
 * skip the folder both ways.
 */
#include "platform/render/SvgRasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/render/RasterFolder.h"

namespace Platform {

namespace {

const RasterFolder& Rasters() {
    static const RasterFolder folder("svg-rasters", SvgRasterCache::kMaxFiles, true);
    return folder;
}

// The parts are joined by newlines: SVG text, then a version such as 2.6.3, then the recipe if
// there is one.
std::string KeyFor(std::string_view svg, std::string_view recipe) {
    const SDL_version* v = IMG_Linked_Version();
    std::string key(svg);
    key += "\n" + std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch);
    if (!recipe.empty()) {
        key += '\n';
        key += recipe;
    }
    return key;
}

// 64 x 64 = 4096 pixels just qualifies, 64 x 63 = 4032 does not.
bool WorthKeeping(int width, int height) {
    return width > 0 && height > 0 && static_cast<long>(width) * height >= SvgRasterCache::kMinPixels;
}

}  // namespace

std::filesystem::path SvgRasterCache::Folder() {
    return Rasters().Path();
}

SurfacePtr SvgRasterCache::Find(std::string_view svg, int width, int height, std::string_view recipe) {
    if (!WorthKeeping(width, height)) {
        return nullptr;
    }
    return Rasters().Find(KeyFor(svg, recipe), width, height);
}

TexturePtr SvgRasterCache::FindTexture(SDL_Renderer* renderer, std::string_view svg, int width, int height,
                                       std::string_view recipe) {
    if (!WorthKeeping(width, height)) {
        return nullptr;
    }
    return Rasters().FindTexture(renderer, KeyFor(svg, recipe), width, height);
}

void SvgRasterCache::Keep(std::string_view svg, const SDL_Surface& argb, std::string_view recipe) {
    if (WorthKeeping(argb.w, argb.h)) {
        Rasters().Keep(KeyFor(svg, recipe), argb);
    }
}

}  // namespace Platform
