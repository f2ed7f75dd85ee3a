/*
 * Turns files, surfaces and raw pixels into shared pictures. FromFile and FromRgba both end in
 * FromSurface, which brings the pixels to one format through SurfaceOps::ToArgb and gives them a
 * fresh id.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/log/Log.h"
#include "platform/render/SurfaceOps.h"

namespace Platform {
namespace {

std::uint64_t NextId() {
    // Starts at 1 because Id() answers 0 for an empty image.
    static std::uint64_t next = 1;
    return next++;
}

}  // namespace

Image Image::FromFile(const std::filesystem::path& file) {
    SurfacePtr surface(IMG_Load(file.c_str()));
    if (surface == nullptr) {
        Log::Warn("Picture {} cannot be read: {}", file.string(), IMG_GetError());
        return {};
    }
    return FromSurface(std::move(surface));
}

Image Image::FromSurface(SurfacePtr surface) {
    surface = SurfaceOps::ToArgb(std::move(surface));
    Image image;
    // A failed conversion leaves the image empty.
    if (surface != nullptr) {
        image.data_ = std::make_shared<const Data>(Data{std::move(surface), NextId()});
    }
    return image;
}

Image Image::FromRgba(int width, int height, const std::uint8_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        return {};
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (s == nullptr) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        // Row by row, since SDL may pad the surface's rows: pitch can exceed width * 4, while the
        // source has no gaps.
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, pixels + y * width * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return FromSurface(std::move(s));
}

int Image::Width() const {
    return data_ != nullptr ? data_->surface->w : 0;
}

int Image::Height() const {
    return data_ != nullptr ? data_->surface->h : 0;
}

}  // namespace Platform
