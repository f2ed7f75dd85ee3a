// The floor of a screenshot run: SDL's software renderer on a 720×1280 surface (as the game's
// offscreen renderer), one full-screen blit of a picture, the pixels read back and written with
// the same PNG encoder the game uses, written to the file. bench_startup times it against the
// game's --screenshot.
#include <SDL.h>

#include <cstdio>
#include <fstream>

#include "SmoothPicture.h"
#include "platform/png/PngEncoder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    constexpr int kWidth = 720;
    constexpr int kHeight = 1280;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* picture = Bench::SmoothPicture(kWidth, kHeight);
    if (renderer == nullptr || picture == nullptr) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch);
    const auto png = Platform::PngEncoder::EncodeArgb(*frame);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << png.value_or("");
    out.close();
    const bool written = png.has_value() && out.good();
    SDL_FreeSurface(frame);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_Quit();
    return written ? 0 : 1;
}
