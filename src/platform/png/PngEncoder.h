#pragma once

#include <optional>
#include <string>

struct SDL_Surface;

namespace Platform {

// Encodes frames as PNG bytes for screenshots. Speed comes before size: a screenshot is written
// once per run and read by people and tests, so the desktop writes with libpng's fast settings
// (no row filters, light deflate), about five times quicker than the default level and filters
// for files a fifth larger. The pixels are the same either way.
class PngEncoder {
public:
    PngEncoder() = delete;

    // 8-bit RGBA PNG bytes of an ARGB8888 surface; nullopt, with the reason in `error` when given,
    // when it cannot be encoded.
    static std::optional<std::string> EncodeArgb(SDL_Surface& frame, std::string* error = nullptr);
};

}  // namespace Platform
