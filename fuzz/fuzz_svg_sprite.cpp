// An SVG sprite through our loader: the header read for its native size and slice borders, then
// the rasteriser at a few small sizes, plain and as a nine-slice, the way the renderer asks.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteLibrary.h"

namespace {

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

Target& Software() {
    static Target target = [] {
        Target t;
        t.surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        t.renderer = t.surface != nullptr ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
        if (t.renderer == nullptr) {
            std::abort();
        }
        return t;
    }();
    return target;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    Software();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& library = Platform::SpriteLibrary::Instance();
    const Platform::SpriteAsset* asset = library.Register("fuzz", std::string(FuzzSupport::Text(data, size)));
    if (asset == nullptr) {
        return 0;
    }
    HR_FUZZ_CHECK(asset->Width() > 0 && asset->Height() > 0);
    const auto& slice = asset->Slice();
    HR_FUZZ_CHECK(slice.left >= 0 && slice.right >= 0 && slice.top >= 0 && slice.bottom >= 0);

    // A fresh cache each time: the asset ids repeat, and a cached raster would hide the work.
    Platform::SpriteCache cache(Software().renderer, true, 1 << 20);
    (void)cache.Get(*asset, 24, 24, 0xffffffffu, 1.0f);
    (void)cache.Get(*asset, 40, 12, 0x7fa6ffffu, 0.5f, 0.3f, false);
    (void)cache.Get(*asset, 1, 1, 0xffffffffu, 4.0f);
    return 0;
}
