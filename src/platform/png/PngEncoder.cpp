#include "platform/png/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <cstring>
#include <memory>

namespace Platform {

namespace {

#ifndef __EMSCRIPTEN__

std::optional<std::string> EncodeWithLibpng(SDL_Surface& frame, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.w);
    image.height = static_cast<png_uint_32>(frame.h);
    // ARGB8888 words are B, G, R, A bytes in memory on a little-endian machine.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Written straight into a buffer of the largest size such a PNG can have, then copied out at
    // its size: asking libpng for the size first would compress the frame twice. The buffer is
    // left unfilled, so only the pages the PNG reaches are ever touched (zeroing a full-screen
    // frame's worth cost a few milliseconds of page faults).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    if (SDL_MUSTLOCK(&frame)) {
        SDL_LockSurface(&frame);
    }
    const int ok =
        png_image_write_to_memory(&image, buffer.get(), &size, 0, frame.pixels, frame.pitch, nullptr);
    if (SDL_MUSTLOCK(&frame)) {
        SDL_UnlockSurface(&frame);
    }
    if (ok == 0) {
        *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return std::string(buffer.get(), size);
}

#else

// SDL has no growing memory stream: this one appends to a string.
std::optional<std::string> EncodeWithSdlImage(SDL_Surface& frame, std::string* error) {
    std::string bytes;
    SDL_RWops* sink = SDL_AllocRW();
    if (sink == nullptr) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &bytes;
    sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
    sink->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    if (IMG_SavePNG_RW(&frame, sink, 1) != 0) {
        *error = IMG_GetError();
        return std::nullopt;
    }
    return bytes;
}

#endif

}  // namespace

std::optional<std::string> PngEncoder::EncodeArgb(SDL_Surface& frame, std::string* error) {
    std::string ignored;
    std::string& reason = error != nullptr ? *error : ignored;
    if (frame.format == nullptr || frame.format->format != SDL_PIXELFORMAT_ARGB8888 || frame.w <= 0 ||
        frame.h <= 0) {
        reason = "not a 32-bit ARGB frame";
        return std::nullopt;
    }
#ifndef __EMSCRIPTEN__
    return EncodeWithLibpng(frame, &reason);
#else
    return EncodeWithSdlImage(frame, &reason);
#endif
}

}  // namespace Platform
