/*
 * Helpers for render tests that read a pixel back, compare colours loosely and build a one-colour
 * square SVG.
 */
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/render/Renderer.h"

// Reads one pixel of the last frame as 0xRRGGBB.
inline std::uint32_t PixelAt(const Platform::Renderer& renderer, int x, int y) {
    auto frame = renderer.ReadPixels();
    if (frame == nullptr) {
        // Masked results have a zero top byte, so this value equals no real colour, not even
        // white.
        return 0xFFFFFFFFu;
    }
    const auto* row = static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

// Colours in the same family: each channel within tolerance.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 8) {
    // Visits blue, green and red in turn; the top byte is left out. With the default tolerance
    // 0x7F matches 0x80, and a difference of exactly 8 still passes.
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>(a >> shift & 0xFF);
        const int cb = static_cast<int>(b >> shift & 0xFF);
        if (ca - cb > tolerance || cb - ca > tolerance) {
            return false;
        }
    }
    return true;
}

inline std::string SquareSvg(const std::string& fill, int size = 100) {
    const std::string s = std::to_string(size);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + s + "' height='" + s + "'><rect width='" + s +
           "' height='" + s + "' fill='" + fill + "'/></svg>";
}
