#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Decoded picture pixels, independent of any renderer: what a downloaded file shows, as 8-bit
// RGBA rows. Two pictures are equal when they show the same pixels, however they were encoded.
// (The Texture widget takes them through Image::FromRgba.)
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, std::vector<std::uint8_t> rgba);

    // The picture in PNG, JPEG, BMP or WebP bytes; nullopt for bytes that are not such a picture
    // or whose header claims more than 16 megapixels (refused before decoding). GIFs are refused.
    static std::optional<Picture> Decode(std::string_view bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Tightly packed rows, top row first, 4 bytes a pixel.
    const std::vector<std::uint8_t>& Rgba() const { return rgba_; }

    // PNG bytes of the picture; empty when it cannot be encoded.
    std::string EncodePng() const;

    bool operator==(const Picture& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace Platform
