#pragma once

// The floor programs' picture: a smooth ARGB gradient, about as easy to compress as the game's
// screens. Header-only: the floor programs include it.
#include <SDL.h>

namespace Bench {

// A new ARGB8888 surface of that size holding the gradient; nullptr when SDL cannot make one.
inline SDL_Surface* SmoothPicture(int width, int height) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (picture == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<Uint32*>(picture->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto r = static_cast<Uint32>(x * 255 / width);
            const auto g = static_cast<Uint32>(y * 255 / height);
            pixels[y * picture->pitch / 4 + x] = 0xFF000000u | (r << 16) | (g << 8) | 0x60u;
        }
    }
    return picture;
}

}  // namespace Bench
