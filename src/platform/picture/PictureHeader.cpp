#include "platform/picture/PictureHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Platform {
namespace {

// Reads past the end answer 0, which no check below accepts as a size.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }
    bool StartsWith(std::string_view prefix, std::size_t at = 0) const {
        return bytes_.size() >= at + prefix.size() && bytes_.substr(at, prefix.size()) == prefix;
    }
    std::uint32_t U8(std::size_t at) const {
        return at < bytes_.size() ? static_cast<unsigned char>(bytes_[at]) : 0;
    }
    std::uint32_t Le16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t Le24(std::size_t at) const { return Le16(at) | U8(at + 2) << 16; }
    std::uint32_t Le32(std::size_t at) const { return Le16(at) | Le16(at + 2) << 16; }
    std::uint32_t Be16(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
    std::uint32_t Be32(std::size_t at) const { return Be16(at) << 16 | Be16(at + 2); }

private:
    std::string_view bytes_;
};

std::optional<PictureHeader> Sized(const char* format, long long width, long long height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return PictureHeader{format, width, height};
}

// SDL_image's PNG reader takes no notice of a short read and goes on with stale bytes, for ever
// when they look like a chunk: every chunk must be whole, up to the end chunk.
std::optional<PictureHeader> Png(const Bytes& b) {
    if (b.Size() < 24 || !b.StartsWith("IHDR", 12)) {
        return std::nullopt;
    }
    constexpr std::size_t kChunkFrame = 12;  // length, type and checksum around the data
    for (std::size_t at = 8;; at += kChunkFrame + b.Be32(at)) {
        if (at + kChunkFrame > b.Size() || b.Be32(at) > b.Size() - at - kChunkFrame) {
            return std::nullopt;
        }
        if (b.StartsWith("IEND", at + 4)) {
            break;
        }
    }
    return Sized("PNG", b.Be32(16), b.Be32(20));
}

// The decoder draws the first frame on a canvas of that frame's size, which may be larger than
// the screen size at the start of the file: both count.
std::optional<PictureHeader> Gif(const Bytes& b) {
    if (b.Size() < 13) {
        return std::nullopt;
    }
    const long long screenWidth = b.Le16(6);
    const long long screenHeight = b.Le16(8);
    std::size_t at = 13;
    if ((b.U8(10) & 0x80) != 0) {
        at += 3u << ((b.U8(10) & 0x07) + 1);
    }
    while (at < b.Size()) {
        const std::uint32_t block = b.U8(at);
        if (block == 0x2C) {  // the first image
            if (at + 10 > b.Size()) {
                return std::nullopt;
            }
            return Sized("GIF", std::max<long long>(screenWidth, b.Le16(at + 5)),
                         std::max<long long>(screenHeight, b.Le16(at + 7)));
        }
        if (block != 0x21) {  // neither image nor extension: the file ends or is damaged
            return std::nullopt;
        }
        at += 2;  // introducer and label, then sub-blocks up to an empty one
        while (at < b.Size() && b.U8(at) != 0) {
            at += b.U8(at) + 1;
        }
        ++at;
    }
    return std::nullopt;
}

std::optional<PictureHeader> Bmp(const Bytes& b) {
    const std::uint32_t infoSize = b.Le32(14);
    if (infoSize == 12) {  // the old core header: 16-bit sizes
        return Sized("BMP", b.Le16(18), b.Le16(20));
    }
    if (infoSize < 40 || b.Size() < 26) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(b.Le32(18));
    // Negative for rows stored top first.
    const auto height = static_cast<std::int32_t>(b.Le32(22));
    if (height == INT32_MIN) {
        return std::nullopt;
    }
    return Sized("BMP", width, std::llabs(height));
}

std::optional<PictureHeader> Jpeg(const Bytes& b) {
    std::size_t at = 2;
    while (at + 4 <= b.Size()) {
        if (b.U8(at) != 0xFF) {
            return std::nullopt;
        }
        const std::uint32_t marker = b.U8(at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {  // end of picture, or scan data before any frame
            return std::nullopt;
        }
        const std::uint32_t length = b.Be16(at + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > b.Size()) {
                return std::nullopt;
            }
            return Sized("JPG", b.Be16(at + 7), b.Be16(at + 5));
        }
        if (length < 2) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<PictureHeader> Webp(const Bytes& b) {
    if (b.StartsWith("VP8 ", 12) && b.Size() >= 30) {
        return Sized("WEBP", b.Le16(26) & 0x3FFF, b.Le16(28) & 0x3FFF);
    }
    if (b.StartsWith("VP8L", 12) && b.Size() >= 25) {
        const std::uint32_t bits = b.Le32(21);
        return Sized("WEBP", 1 + (bits & 0x3FFF), 1 + ((bits >> 14) & 0x3FFF));
    }
    if (b.StartsWith("VP8X", 12) && b.Size() >= 30) {
        return Sized("WEBP", 1 + static_cast<long long>(b.Le24(24)), 1 + static_cast<long long>(b.Le24(27)));
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> PictureHeader::Read(std::string_view bytes) {
    const Bytes b(bytes);
    if (b.StartsWith("\x89PNG\r\n\x1a\n")) {
        return Png(b);
    }
    if (b.StartsWith("GIF87a") || b.StartsWith("GIF89a")) {
        return Gif(b);
    }
    if (b.StartsWith("BM")) {
        return Bmp(b);
    }
    if (b.StartsWith("\xFF\xD8")) {
        return Jpeg(b);
    }
    if (b.StartsWith("RIFF") && b.StartsWith("WEBP", 8)) {
        return Webp(b);
    }
    return std::nullopt;
}

}  // namespace Platform
