// Rasterises one SVG to square PNGs of the given sizes with the same SVG reader the game uses:
//   svg_to_png INPUT.svg OUTPUT_PATTERN SIZE...   (the pattern's "{}" becomes the size)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: svg_to_png INPUT.svg OUTPUT_PATTERN SIZE...\n");
        return 2;
    }
    const std::string pattern = argv[2];
    // Found once in the unchanged pattern, so the position holds for each copy made in the loop.
    // Only the first {} is replaced.
    const auto marker = pattern.find("{}");
    if (marker == std::string::npos) {
        std::fprintf(stderr, "svg_to_png: the output pattern needs {} for the size\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        // Text without a leading number becomes 0 and fails the range check. Sizes are checked one
        // by one, so PNGs for earlier sizes remain when a later one is bad.
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 4096) {
            std::fprintf(stderr, "svg_to_png: bad size %s\n", argv[i]);
            return 2;
        }
        // Opened again for each size, because loading reads the stream forward.
        SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
        if (in == nullptr) {
            std::fprintf(stderr, "svg_to_png: %s\n", SDL_GetError());
            return 1;
        }
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(in, size, size);
        // The loader leaves the stream open; closing it before the null check covers both
        // outcomes.
        SDL_RWclose(in);
        if (surface == nullptr) {
            std::fprintf(stderr, "svg_to_png: %s\n", IMG_GetError());
            return 1;
        }
        std::string out = pattern;
        // With "icon-{}.png" and 64 this gives "icon-64.png".
        out.replace(marker, 2, std::to_string(size));
        const int written = IMG_SavePNG(surface, out.c_str());
        // Freed before the result is tested, so a failed save releases it too.
        SDL_FreeSurface(surface);
        if (written != 0) {
            std::fprintf(stderr, "svg_to_png: %s: %s\n", out.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}
