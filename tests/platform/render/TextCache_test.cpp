/*
 * Checks that a text picture made by one TextCache is read back by a later one, and drawn anew
 * once the text, style or font differs. Each TextCache stands for one run of the program; what
 * passes between them is the cache folder set by the fixture. Rendered() tells the two cases
 * apart: 0 for a picture read back, 1 for one drawn.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "support/TempDir.h"

namespace Platform {
namespace {

// The pixels a text entry draws: the texture copied alone onto a cleared frame.
std::vector<std::uint32_t> Drawn(Renderer& renderer, const TextCache::Entry& entry) {
    SDL_Renderer* sdl = renderer.Sdl();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    // Clears what the previous entry left, since a text's transparent pixels would let it show
    // through and spoil the comparison.
    SDL_RenderClear(sdl);
    SDL_Rect at{0, 0, entry.width, entry.height};
    SDL_RenderCopy(sdl, entry.texture, nullptr, &at);
    auto frame = renderer.ReadPixels();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < entry.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(frame->pixels) +
                                                                 y * frame->pitch);
        // Takes the entry's own width from each row, so the entry has to fit into the renderer's
        // frame.
        pixels.insert(pixels.end(), row, row + entry.width);
    }
    return pixels;
}

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::SetCacheDir(dir.Path());
        FontLibrary::Instance().SetFontPath({});
        // Even with no path set the library may come up with a font; where it has none the test is
        // skipped rather than failed.
        if (FontLibrary::Instance().FontPath().empty()) {
            GTEST_SKIP() << "needs a font";
        }
    }
    void TearDown() override {
        // The last change in the test leaves the font path pointing into dir, so it is reset while
        // that folder still exists.
        FontLibrary::Instance().SetFontPath({});
        Files::SetCacheDir({});
    }
    TestSupport::TempDir dir;
};

// A text drawn in one run is read back in the next, the same picture, unless anything it is
// drawn from changed.
TEST_F(TextCacheTest, AKeptTextComesBackOnlyForTheSameTextStyleAndFont) {
    auto renderer = Renderer::CreateOffscreen(400, 200);
    ASSERT_NE(renderer, nullptr);
    const TextStyle style{40, 0xFFCC33FFu, 3, 0x1B1E2EFFu, 0};
    std::vector<std::uint32_t> first;
    {
        TextCache cache(renderer->Sdl(), 1u << 20);
        const auto entry = cache.Get("WHO ARE YOU?", style);
        ASSERT_NE(entry.texture, nullptr);
        EXPECT_EQ(cache.Rendered(), 1u);
        // Copied out as plain pixels, because the cache and its entry are gone by the time the
        // second run is compared.
        first = Drawn(*renderer, entry);
    }
    {
        TextCache cache(renderer->Sdl(), 1u << 20);  // a new run's cache: nothing in memory
        const auto entry = cache.Get("WHO ARE YOU?", style);
        ASSERT_NE(entry.texture, nullptr);
        EXPECT_EQ(cache.Rendered(), 0u);
        EXPECT_EQ(Drawn(*renderer, entry), first);
    }

    // A copy of the font under another name stands for another font.
    const std::filesystem::path other = dir.Path() / "other.ttf";
    std::filesystem::copy_file(FontLibrary::Instance().FontPath(), other);
    struct Change {
        const char* what;
        std::string text;
        TextStyle style;
        std::filesystem::path font;
    };
    TextStyle bigger = style, thinner = style, redder = style;
    bigger.pixelSize = 41;
    thinner.outline = 2;
    redder.color = 0xFF3333FFu;
    // Each change differs from the first run in one respect, so a hit would show exactly which
    // part the key lacks. An empty font path means the same font as before.
    for (const Change& c :
         {Change{"text", "WHO ARE YOU!", style, {}}, Change{"size", "WHO ARE YOU?", bigger, {}},
          Change{"outline", "WHO ARE YOU?", thinner, {}}, Change{"colour", "WHO ARE YOU?", redder, {}},
          Change{"font", "WHO ARE YOU?", style, other}}) {
        SCOPED_TRACE(c.what);
        FontLibrary::Instance().SetFontPath(c.font);
        TextCache cache(renderer->Sdl(), 1u << 20);
        EXPECT_NE(cache.Get(c.text, c.style).texture, nullptr);
        EXPECT_EQ(cache.Rendered(), 1u);
    }
}

}  // namespace
}  // namespace Platform
