#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/RunText.h"

namespace Platform {
namespace {

// UTF-8 of the characters used below.
const std::string kOx = "\xF0\x9F\x90\x82";    // an emoji the main face lacks
const std::string kMountain = "\xE5\xB1\xB1";  // a Chinese character
const std::string kDevanagari = "\xE0\xA4\x85\xE0\xA4\x9C";
const std::string kArabic = "\xD8\xB3\xD9\x85";
const std::string kPrivateUse = "\xEE\x80\x80";   // no font has it
const std::string kVariation16 = "\xEF\xB8\x8F";  // emoji presentation selector, not drawn

TEST(FontFallback, EveryCharacterAnInstalledFontHasCanBeDrawn) {
    struct Case {
        std::string text;
        bool drawable;
        bool fallback;
    };
    const std::vector<Case> cases = {
        {"Robin", true, false},
        {"\xCE\xA9mega", true, false},  // Greek: the main face has it
        {"Li " + kMountain, true, true},
        {kDevanagari, true, true},
        {kArabic, true, false},  // the main face has Arabic
        {kOx + kVariation16, true, true},
        {"Ana" + kPrivateUse, false, true},
        {"\xF4\x8F\xBF\xBD", false, true},  // the last plane's last character
    };
    FontLibrary& fonts = FontLibrary::Instance();
    for (const Case& c : cases) {
        EXPECT_EQ(fonts.CanDraw(c.text), c.drawable) << c.text;
        EXPECT_EQ(fonts.NeedsFallback(c.text), c.fallback) << c.text;
    }
    EXPECT_EQ(fonts.FaceFor(U'A'), FontLibrary::kMainFace);
    EXPECT_EQ(fonts.FaceFor(0xE000), FontLibrary::kNoFace);
    const int chinese = fonts.FaceFor(0x5C71);
    const int emoji = fonts.FaceFor(0x1F402);
    EXPECT_GT(chinese, FontLibrary::kMainFace);
    EXPECT_GT(emoji, FontLibrary::kMainFace);
    EXPECT_NE(chinese, emoji);
    // The emoji face holds colour pictures of one size; the others are outlines.
    EXPECT_TRUE(fonts.IsBitmapFace(emoji));
    EXPECT_FALSE(fonts.IsBitmapFace(chinese));
}

struct Rgba {
    int r, g, b, a;
};

std::vector<Rgba> Pixels(SDL_Surface* s) {
    std::vector<Rgba> out;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
            out.push_back({r, g, b, a});
        }
    }
    SDL_UnlockSurface(s);
    return out;
}

TEST(FontFallback, RunsAreDrawnWithTheirFacesTheEmojiInColourAtTheLinesHeight) {
    FontLibrary& fonts = FontLibrary::Instance();
    constexpr int kSize = 32;
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    const std::string text = "A" + kMountain + kOx;
    SurfacePtr picture = RunText::Render(text, kSize, 0, kWhite, 0x000000FFu, 0);
    ASSERT_NE(picture, nullptr);
    const auto [width, height] = fonts.Measure(text, kSize);
    EXPECT_EQ(picture->w, width);
    EXPECT_EQ(picture->h, height);
    EXPECT_EQ(height, fonts.Measure("A", kSize).second);  // the emoji is scaled to the line
    EXPECT_GT(width, fonts.Measure("A", kSize).first + kSize);

    // White text stays grey; only the emoji brings colour.
    const auto pixels = Pixels(picture.get());
    const bool colour = std::any_of(pixels.begin(), pixels.end(), [](const Rgba& p) {
        return p.a > 200 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
    });
    EXPECT_TRUE(colour);
    SurfacePtr plain = RunText::Render("A" + kMountain, kSize, 0, kWhite, 0x000000FFu, 0);
    ASSERT_NE(plain, nullptr);
    const auto plainPixels = Pixels(plain.get());
    EXPECT_TRUE(std::none_of(plainPixels.begin(), plainPixels.end(), [](const Rgba& p) {
        return p.a > 200 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
    }));
    // An outline grows the picture by its width on every side.
    SurfacePtr outlined = RunText::Render(text, kSize, 3, kWhite, 0x000000FFu, 0);
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->w, width + 6);
    // Two lines, the wider one setting the width.
    const auto [twoW, twoH] = fonts.Measure(kMountain + "\n" + text, kSize);
    EXPECT_EQ(twoW, width);
    EXPECT_GT(twoH, height);
}

}  // namespace
}  // namespace Platform
