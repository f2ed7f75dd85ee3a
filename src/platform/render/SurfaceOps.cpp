#include "platform/render/SurfaceOps.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::SurfaceOps {

SurfacePtr NewArgb(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (s != nullptr) {
        SDL_FillRect(s.get(), nullptr, 0);
    }
    return s;
}

SurfacePtr ToArgb(SurfacePtr surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

SurfacePtr Stretch(SDL_Surface& source, int width, int height) {
    SurfacePtr out = NewArgb(width, height);
    if (out == nullptr) {
        return nullptr;
    }
    SDL_Rect from{0, 0, source.w, source.h};
    SDL_Rect to{0, 0, width, height};
    CopyRect(source, from, *out, to);
    return out;
}

void CopyRect(SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) {
        return;
    }
    SDL_Rect src = from;
    SDL_Rect dst = to;
    if (src.w == dst.w && src.h == dst.h) {
        SDL_SetSurfaceBlendMode(&source, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(&source, &src, &target, &dst);
    } else if (SDL_SoftStretchLinear(&source, &src, &target, &dst) != 0) {
        SDL_SetSurfaceBlendMode(&source, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(&source, &src, &target, &dst);
    }
}

void Multiply(SDL_Surface& surface, std::uint32_t rgba) {
    const std::uint32_t mr = rgba >> 24 & 0xFF;
    const std::uint32_t mg = rgba >> 16 & 0xFF;
    const std::uint32_t mb = rgba >> 8 & 0xFF;
    const std::uint32_t ma = rgba & 0xFF;
    if (SDL_MUSTLOCK(&surface)) {
        SDL_LockSurface(&surface);
    }
    for (int y = 0; y < surface.h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = (p >> 24) * ma / 255;
            const std::uint32_t r = (p >> 16 & 0xFF) * mr / 255;
            const std::uint32_t g = (p >> 8 & 0xFF) * mg / 255;
            const std::uint32_t b = (p & 0xFF) * mb / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
}

void KeepRadial(SDL_Surface& surface, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount >= 1.0f) {
        return;
    }
    const float cx = surface.w * 0.5f;
    const float cy = surface.h * 0.5f;
    const float limit = amount * 2.0f * std::numbers::pi_v<float>;
    if (SDL_MUSTLOCK(&surface)) {
        SDL_LockSurface(&surface);
    }
    for (int y = 0; y < surface.h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const float dx = x + 0.5f - cx;
            const float dy = y + 0.5f - cy;
            // Angle from twelve o'clock, growing clockwise on screen (y points down here).
            float angle = std::atan2(clockwise ? dx : -dx, -dy);
            if (angle < 0) {
                angle += 2.0f * std::numbers::pi_v<float>;
            }
            if (angle > limit) {
                row[x] = 0;
            }
        }
    }
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
}

}  // namespace Platform::SurfaceOps
