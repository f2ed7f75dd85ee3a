#pragma once

#include <cstdint>

#include "platform/render/SdlHandles.h"

struct SDL_Rect;

// Pixel work on 32-bit ARGB surfaces, done once when a texture is made, never per frame.
namespace Platform::SurfaceOps {

SurfacePtr NewArgb(int width, int height);
// The same picture as ARGB8888 (the format every cached texture uses).
SurfacePtr ToArgb(SurfacePtr surface);
// Bilinear resize to exactly width x height.
SurfacePtr Stretch(SDL_Surface& source, int width, int height);
// Copies (resizing when the sizes differ) a rectangle without blending; empty rects are skipped.
void CopyRect(SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to);
// Multiplies every pixel by a colour 0xRRGGBBAA (tint and opacity).
void Multiply(SDL_Surface& surface, std::uint32_t rgba);
// Keeps the part of the picture swept clockwise from twelve o'clock through amount of a
// turn; the rest becomes transparent (radial timers).
void KeepRadial(SDL_Surface& surface, float amount, bool clockwise);
// The picture mirrored (SDL_FLIP_* bits) and then turned clockwise by that many degrees about its
// centre, on a canvas just large enough for it; bilinear, so edges stay as smooth as the raster's.
// Mirrors and quarter turns move whole pixels.
SurfacePtr Turned(SDL_Surface& source, float degreesClockwise, int flip);

}  // namespace Platform::SurfaceOps
