/*
 * Round-trips a 32-bit ARGB frame through PngEncoder: random pixels are encoded to a PNG string,
 * SDL_image decodes it, and both pictures are compared pixel by pixel. Decoding with a separate
 * library keeps the encoder from being judged by its own reading of the format. A second test
 * feeds it a 16-bit frame and expects a refusal with an error text.
 */
#include "platform/png/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Platform;

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// The pitch counts bytes, so the row offset is added to a byte pointer before the cast; x then
// steps in 4-byte pixels.
std::uint32_t PixelAt(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) +
                                                  y * s.pitch)[x];
}

Surface Decode(const std::string& png) {
    // The reader closes the memory stream (freesrc = 1).
    Surface loaded(IMG_LoadTyped_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1, "PNG"));
    // Null stands for a failed decode, which the caller asserts on before it touches the size.
    if (loaded == nullptr) {
        return nullptr;
    }
    // The loader picks its own pixel layout, so the picture is brought to the source's layout to
    // make whole words comparable.
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

}  // namespace

// Every channel of every pixel comes back, including translucent ones and rows whose pitch is
// wider than the picture (a view into a larger frame).
TEST(PngEncoder, DecodesBackToTheSamePixels) {
    constexpr int kWidth = 37;
    constexpr int kHeight = 23;
    constexpr int kPitchWords = kWidth + 5;
    // Five filler words end each row. Row 1 starts at word 42, not 37, so an encoder that ignored
    // the pitch would pull 0xDEADBEEF into the picture.
    std::vector<std::uint32_t> words(static_cast<std::size_t>(kPitchWords) * kHeight, 0xDEADBEEFu);
    std::uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;  // every byte value turns up somewhere
            words[static_cast<std::size_t>(y * kPitchWords + x)] = state;
        }
    }
    words[0] = 0x00000000u;
    words[1] = 0xFFFFFFFFu;
    words[2] = 0x80FF0000u;
    // The surface borrows the vector's memory, so words has to outlive frame.
    Surface frame(SDL_CreateRGBSurfaceWithFormatFrom(words.data(), kWidth, kHeight, 32, kPitchWords * 4,
                                                     SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(frame, nullptr);

    const auto png = PngEncoder::EncodeArgb(*frame);
    ASSERT_TRUE(png.has_value());
    ASSERT_GE(png->size(), 8u);
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const Surface back = Decode(*png);
    ASSERT_NE(back, nullptr) << IMG_GetError();
    ASSERT_EQ(back->w, kWidth);
    ASSERT_EQ(back->h, kHeight);
    // Counting gives one failure with a total instead of up to 851 separate ones.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += PixelAt(*back, x, y) != PixelAt(*frame, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(PngEncoder, RefusesFramesOfAnotherFormat) {
    Surface rgb565(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565));
    ASSERT_NE(rgb565, nullptr);
    std::string error;
    EXPECT_FALSE(PngEncoder::EncodeArgb(*rgb565, &error).has_value());
    EXPECT_FALSE(error.empty());
}
