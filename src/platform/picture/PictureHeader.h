#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// What a picture file says about itself before any pixel is decoded: its format and size. A
// decoder asks for the memory the header claims, so a hostile header is refused here, from a few
// bytes, before a decoder sees it. Only formats whose size is read this way are decoded at all.
struct PictureHeader {
    const char* format = "";  // SDL_image's name of the format: "PNG", "JPG", "GIF", "BMP" or "WEBP"
    long long width = 0;
    long long height = 0;

    // Nullopt for bytes in no known format or with a header too short or inconsistent to read.
    static std::optional<PictureHeader> Read(std::string_view bytes);
};

}  // namespace Platform
