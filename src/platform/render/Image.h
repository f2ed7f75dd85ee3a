#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/render/SdlHandles.h"

namespace Platform {

// A decoded picture (PNG, JPEG, ... as SDL_image reads them) held in memory, independent of
// any renderer: downloaded profile pictures and other images the Texture widget shows.
// Copies share the pixels.
class Image {
public:
    Image() = default;
    // An empty image (logged) when the file is missing or not a picture.
    static Image FromFile(const std::filesystem::path& file);
    // Takes over a surface of any pixel format.
    static Image FromSurface(SurfacePtr surface);
    // Tightly packed 8-bit RGBA rows.
    static Image FromRgba(int width, int height, const std::uint8_t* pixels);

    bool Empty() const { return data_ == nullptr; }
    int Width() const;
    int Height() const;
    // 0 for an empty image.
    std::uint64_t Id() const { return data_ != nullptr ? data_->id : 0; }
    SDL_Surface* Surface() const { return data_ != nullptr ? data_->surface.get() : nullptr; }

    struct Data {
        SurfacePtr surface;
        std::uint64_t id;
    };
    std::weak_ptr<const Data> Weak() const { return data_; }

private:
    std::shared_ptr<const Data> data_;
};

}  // namespace Platform
