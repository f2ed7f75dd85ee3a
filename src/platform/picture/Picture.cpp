#include "platform/picture/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/picture/PictureHeader.h"

namespace Platform {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RWDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

// Pictures beyond this many pixels are not decoded (a hostile download must not eat memory).
constexpr long long kMaxPixels = 16LL * 1024 * 1024;

}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

std::optional<Picture> Picture::Decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return std::nullopt;
    }
    // The size from the header first: the decoder allocates whatever the header claims.
    const auto header = PictureHeader::Read(bytes);
    if (!header || header->width > kMaxPixels || header->height > kMaxPixels ||
        header->width * header->height > kMaxPixels) {
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return std::nullopt;
    }
    // Decoded by the loader of the format whose header was read: SDL_image's own guess goes by
    // marks anywhere in the first bytes, and would hand a "JPEG" holding "<svg" to its SVG reader.
    // Its GIF loader is not used: crafted LZW data makes it write past its decoding stack, and a
    // frame it cannot start makes it decode whatever descriptor follows, at any size.
    const std::string_view format = header->format;
    SurfacePtr loaded(format == "PNG"    ? IMG_LoadPNG_RW(rw)
                      : format == "JPG"  ? IMG_LoadJPG_RW(rw)
                      : format == "BMP"  ? IMG_LoadBMP_RW(rw)
                      : format == "WEBP" ? IMG_LoadWEBP_RW(rw)
                                         : nullptr);
    SDL_RWclose(rw);
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 ||
        static_cast<long long>(loaded->w) * loaded->h > kMaxPixels) {
        return std::nullopt;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return std::nullopt;
    }
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < h; ++y) {
        std::memcpy(
            pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return Picture(w, h, std::move(pixels));
}

std::string Picture::EncodePng() const {
    if (width_ <= 0 || height_ <= 0 ||
        rgba_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        return {};
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba_.data()), width_,
                                                          height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return {};
    }
    // SDL has no growing memory stream: write into a buffer large enough for any PNG of this size
    // (deflate never grows data by more than a few bytes per block, plus headers).
    std::string buffer(rgba_.size() + static_cast<std::size_t>(height_) * 8 + 1024, '\0');
    std::unique_ptr<SDL_RWops, RWDeleter> out(SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size())));
    if (!out || IMG_SavePNG_RW(surface.get(), out.get(), 0) != 0) {
        return {};
    }
    const Sint64 written = SDL_RWtell(out.get());
    if (written <= 0) {
        return {};
    }
    buffer.resize(static_cast<std::size_t>(written));
    return buffer;
}

}  // namespace Platform
