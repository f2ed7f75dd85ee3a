/*
 * Works on the pixels of SDL surfaces on the CPU: allocating, converting, scaling, tinting,
 * cutting to a pie slice and turning. The functions keep no state between calls. Multiply,
 * KeepRadial and Turned read each pixel as one 32-bit word with alpha on top, so a surface in
 * another format has to pass through ToArgb first. Multiply and KeepRadial change the surface they
 * are given, while Stretch and Turned leave the source's pixels alone and return a new surface, or
 * null when it cannot be allocated.
 */
#include "platform/render/SurfaceOps.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::SurfaceOps {

// A width or height below 1 is raised to 1. The surface starts fully transparent, and Turned
// relies on that for the pixels it skips.
SurfacePtr NewArgb(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (s != nullptr) {
        SDL_FillRect(s.get(), nullptr, 0);
    }
    return s;
}

// Takes ownership. A surface already in the format comes back as it is, and null passes through;
// otherwise the original is freed on return, even if the conversion fails and yields null.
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
    // SDL takes the rectangles by pointer and a blit writes the clipped result into the target
    // one, so it works on copies.
    SDL_Rect src = from;
    SDL_Rect dst = to;
    if (src.w == dst.w && src.h == dst.h) {
        // Without blending the alpha is copied along with the colours instead of being mixed into
        // the target. The mode stays set on the source afterwards.
        SDL_SetSurfaceBlendMode(&source, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(&source, &src, &target, &dst);
    } else if (SDL_SoftStretchLinear(&source, &src, &target, &dst) != 0) {
        // SDL_SoftStretchLinear refuses some surfaces, for instance a pair with different formats;
        // the scaled blit then does the job.
        SDL_SetSurfaceBlendMode(&source, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(&source, &src, &target, &dst);
    }
}

void Multiply(SDL_Surface& surface, std::uint32_t rgba) {
    // The tint is laid out as RRGGBBAA, the pixels as AARRGGBB. Tint 0xFF800080 on an opaque white
    // pixel gives alpha 128, red 255, green 128 and blue 0, stored as 0x80FF8000.
    const std::uint32_t mr = rgba >> 24 & 0xFF;
    const std::uint32_t mg = rgba >> 16 & 0xFF;
    const std::uint32_t mb = rgba >> 8 & 0xFF;
    const std::uint32_t ma = rgba & 0xFF;
    if (SDL_MUSTLOCK(&surface)) {
        SDL_LockSurface(&surface);
    }
    for (int y = 0; y < surface.h; ++y) {
        // The pitch is in bytes and may be larger than four times the width, so rows are stepped
        // in bytes before the cast.
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const std::uint32_t p = row[x];
            // Division rounds down; a factor of 255 still returns each value unchanged.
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

// Clears the pixels outside a slice that starts at twelve o'clock and covers the given part of a
// turn. An amount of 1 or more leaves the surface untouched.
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
            // Measured from the pixel's middle, hence the half, to the middle of the surface.
            const float dx = x + 0.5f - cx;
            const float dy = y + 0.5f - cy;
            // Angle from twelve o'clock, growing clockwise on screen (y points down here).
            float angle = std::atan2(clockwise ? dx : -dx, -dy);
            // atan2 gives negative angles for half of the circle. Going clockwise, a pixel up and
            // to the left reads as -45 degrees and becomes 315, so a quarter slice with its limit
            // at 90 clears it.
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

// Mirrors first, then turns about the centre, into a canvas large enough for the result. Each
// output pixel is traced back into the source and blended from the four pixels around that point,
// so no gaps appear.
SurfacePtr Turned(SDL_Surface& source, float degreesClockwise, int flip) {
    const double radians = degreesClockwise * std::numbers::pi / 180.0;
    double cosA = std::cos(radians);
    double sinA = std::sin(radians);
    // Quarter turns exactly, so they move whole pixels.
    cosA = std::fabs(cosA) < 1e-9 ? 0.0 : cosA;
    sinA = std::fabs(sinA) < 1e-9 ? 0.0 : sinA;
    const int w = source.w;
    const int h = source.h;
    // The box around the turned rectangle: 40 x 20 at 90 degrees gives 20 x 40, at 45 degrees
    // 42.43 rounded up to 43 on both sides. The small deduction stops rounding noise from adding
    // an empty row or column.
    const int outW =
        std::max(1, static_cast<int>(std::ceil(w * std::fabs(cosA) + h * std::fabs(sinA) - 1e-6)));
    const int outH =
        std::max(1, static_cast<int>(std::ceil(w * std::fabs(sinA) + h * std::fabs(cosA) - 1e-6)));
    SurfacePtr out = NewArgb(outW, outH);
    if (out == nullptr) {
        return nullptr;
    }
    if (SDL_MUSTLOCK(&source)) {
        SDL_LockSurface(&source);
    }
    // Beyond the border everything reads as transparent, which is what fades the turned edges.
    auto pixel = [&](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return 0;
        }
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source.pixels) +
                                                      y * source.pitch)[x];
    };
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    for (int y = 0; y < outH; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
        const double dy = y + 0.5 - outH * 0.5;
        for (int x = 0; x < outW; ++x) {
            const double dx = x + 0.5 - outW * 0.5;
            // Back from the turned canvas (y down, clockwise) to the mirrored source.
            double sx = dx * cosA + dy * sinA;
            double sy = -dx * sinA + dy * cosA;
            // Back from an offset to a pixel index. For 40 x 20 at 90 degrees, output pixel (0, 0)
            // has the offset (-9.5, -19.5) and lands on source (0, 19): the bottom left corner
            // moves to the top left, with no fraction left to blend.
            sx = (flipX ? -sx : sx) + w * 0.5 - 0.5;
            sy = (flipY ? -sy : sy) + h * 0.5 - 0.5;
            const double fx = std::floor(sx);
            const double fy = std::floor(sy);
            const int x0 = static_cast<int>(fx);
            const int y0 = static_cast<int>(fy);
            // An index of -1 is let through because its right or lower neighbour is still inside
            // the picture.
            if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                continue;
            }
            const double tx = sx - fx;
            const double ty = sy - fy;
            const std::uint32_t p[4] = {pixel(x0, y0), pixel(x0 + 1, y0), pixel(x0, y0 + 1),
                                        pixel(x0 + 1, y0 + 1)};
            const double k[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            // Colours weighted by their alpha, so transparent neighbours do not darken the edge.
            double a = 0, r = 0, g = 0, b = 0;
            for (int i = 0; i < 4; ++i) {
                // With an opaque red and an empty pixel at half weight each, a is 127.5 and the
                // red sum divided by a is still 255: the edge gets alpha 128 but keeps its full
                // red.
                const double pa = (p[i] >> 24) * k[i];
                a += pa;
                r += (p[i] >> 16 & 0xFF) * pa;
                g += (p[i] >> 8 & 0xFF) * pa;
                b += (p[i] & 0xFF) * pa;
            }
            // Such an alpha would round to 0 anyway, and leaving here keeps the division by a away
            // from zero.
            if (a < 0.5) {
                continue;
            }
            auto channel = [a](double v) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(v / a), 0L, 255L));
            };
            const auto alpha = static_cast<std::uint32_t>(std::clamp(std::lround(a), 0L, 255L));
            row[x] = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    if (SDL_MUSTLOCK(&source)) {
        SDL_UnlockSurface(&source);
    }
    return out;
}

}  // namespace Platform::SurfaceOps
