/*
 * Checks how sprites get their native size and how they are found by name, then how their rasters
 * are cached within a byte budget. The library tests work on the one shared SpriteLibrary
 * instance, so the order of registering and asking matters there; each cache test builds its own
 * SpriteCache on a small offscreen renderer and starts empty.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteLibrary.h"
#include "support/TempDir.h"

using namespace Platform;

TEST(SpriteLibrary, NativeSizeComesFromTheAsset) {
    auto& library = SpriteLibrary::Instance();
    const SpriteAsset* crown = library.Find("Gold_Crown");
    ASSERT_NE(crown, nullptr);
    EXPECT_FLOAT_EQ(crown->Width(), 128);
    EXPECT_FLOAT_EQ(crown->Height(), 100);
    const SpriteAsset* panel = library.Find("Panel_Navy");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Slice().Any());

    struct Case {
        const char* svg;
        float w, h;
    };
    // Width and height win where both are given, and the viewBox stands in where neither is. A
    // single usable length takes the other from the viewBox's ratio: 90 * 60 / 30 = 180 for the
    // height, and, as a percentage is no length, 10 * 20 / 10 = 20 for the width.
    const Case cases[] = {
        {"<svg width='40px' height='20'/>", 40, 20},
        {"<svg viewBox='0 0 30 60'/>", 30, 60},
        {"<svg width='90' viewBox='0 0 30 60'/>", 90, 180},
        {"<svg width='50%' height='10' viewBox='0 0 20 10'/>", 20, 10},
    };
    for (const auto& c : cases) {
        // The name is the same in each round, so registering has to replace the earlier asset;
        // otherwise the second case would still measure 40 x 20.
        const SpriteAsset* a = library.Register("T_Size", c.svg);
        ASSERT_NE(a, nullptr) << c.svg;
        EXPECT_FLOAT_EQ(a->Width(), c.w) << c.svg;
        EXPECT_FLOAT_EQ(a->Height(), c.h) << c.svg;
    }
}

TEST(SpriteLibrary, FramesByPrefixFollowTheirNumbers) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "sprites");
    std::filesystem::create_directories(dir.Path() / "sprites" / "fx");
    for (const char* name : {"Run10", "Run2", "Run1", "Runner", "Walk1", "fx/Run3"}) {
        std::ofstream(dir.Path() / "sprites" / (std::string(name) + ".svg")) << SquareSvg("#fff", 4);
    }
    auto& library = SpriteLibrary::Instance();
    library.SetResourceRoot(dir.Path());
    // Digits compare as a number, so Run2 precedes Run10, which plain text order would turn round.
    // Runner has the prefix but no number and comes last; fx/Run3 is left out because its name
    // starts with the folder.
    EXPECT_EQ(library.NamesWithPrefix("Run"), (std::vector<std::string>{"Run1", "Run2", "Run10", "Runner"}));
    EXPECT_EQ(library.NamesWithPrefix("fx/"), (std::vector<std::string>{"fx/Run3"}));
    EXPECT_TRUE(library.NamesWithPrefix("Jump").empty());
    // A name registered after the folder was listed shows in the next answer, asked before or not.
    library.Register("Run3", SquareSvg("#fff", 4));
    // "Jump" has just been answered with an empty list, so that answer must not outlive this
    // registration.
    library.Register("Jump1", SquareSvg("#fff", 4));
    EXPECT_EQ(library.NamesWithPrefix("Run"),
              (std::vector<std::string>{"Run1", "Run2", "Run3", "Run10", "Runner"}));
    EXPECT_EQ(library.NamesWithPrefix("Jump"), (std::vector<std::string>{"Jump1"}));
    // Names cannot climb out of the sprite folder.
    std::ofstream(dir.Path() / "Outside.svg") << SquareSvg("#fff", 4);
    // The file exists one level above the sprites folder, so the null comes from the name being
    // refused, not from a missing file.
    EXPECT_EQ(library.TryFind("../Outside"), nullptr);
    EXPECT_NE(library.TryFind("Run1"), nullptr);
}

TEST(SpriteCache, StaysWithinItsBudgetAndKeepsTheFramesSprites) {
    auto renderer = Renderer::CreateOffscreen(64, 64);
    const SpriteAsset* asset = SpriteLibrary::Instance().Register("T_Cache", SquareSvg("#ff0000"));
    ASSERT_NE(asset, nullptr);
    const std::size_t budget = 100 * 100 * 4 * 3;  // three 100 x 100 rasters
    SpriteCache cache(renderer->Sdl(), true, budget);
    for (int size = 100; size < 110; ++size) {
        cache.NextFrame();
        ASSERT_NE(cache.Get(*asset, size, size, 0xFFFFFFFFu, 1.0f).texture, nullptr);
        // The raster just made is in use by the current frame and may stand on top of the budget,
        // hence the allowance of one. Without eviction the ten sizes would pile up to 437,140
        // bytes against a budget of 120,000.
        EXPECT_LE(cache.Bytes(), budget + size * size * 4);
    }
    // Within one frame nothing in use is evicted, even past the budget.
    cache.NextFrame();
    for (int size = 200; size < 204; ++size) {
        cache.Get(*asset, size, size, 0xFFFFFFFFu, 1.0f);
    }
    // Each of these rasters takes at least 160,000 bytes, more than the whole budget, yet all four
    // stay. A count of exactly four also shows that the smaller ones from earlier frames are gone.
    EXPECT_EQ(cache.Count(), 4u);
    // The same request again is the same texture, a different tint is another one.
    auto a = cache.Get(*asset, 200, 200, 0xFFFFFFFFu, 1.0f);
    auto b = cache.Get(*asset, 200, 200, 0xFFFFFFFFu, 1.0f);
    auto c = cache.Get(*asset, 200, 200, 0x00FF00FFu, 1.0f);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_NE(a.texture, c.texture);
}

TEST(SpriteCache, AdaptiveCacheShrinksNearbySizesFromOneRaster) {
    auto renderer = Renderer::CreateOffscreen(64, 64);
    const SpriteAsset* asset = SpriteLibrary::Instance().Register("T_Zoom", SquareSvg("#ff0000"));
    ASSERT_NE(asset, nullptr);
    // The budget is 64 MiB and the twenty textures below need under 1 MB, so eviction cannot
    // disturb the counts.
    SpriteCache cache(renderer->Sdl(), true, 64u << 20, true);
    // Every size of a zoom gets its own exact texture...
    for (int size = 100; size > 80; --size) {
        cache.NextFrame();
        const auto entry = cache.Get(*asset, size, size, 0xFFFFFFFFu, 1.0f);
        ASSERT_NE(entry.texture, nullptr);
        EXPECT_EQ(entry.width, size);
    }
    EXPECT_EQ(cache.Count(), 20u);
    EXPECT_LE(cache.Rasterisations(), 2u);  // 125 px serves 84..100, one more for 81..83
    // ...and a red square stays red through the shrinking.
    SDL_Texture* t = cache.Get(*asset, 90, 90, 0xFFFFFFFFu, 1.0f).texture;
    // Larger than the 64 x 64 target, so the copy covers all of it and no clearing is needed
    // before the pixel is read.
    SDL_Rect dst{0, 0, 90, 90};
    SDL_RenderCopy(renderer->Sdl(), t, nullptr, &dst);
    EXPECT_EQ(PixelAt(*renderer, 32, 32), 0xFF0000u);
}
