/*
 * Checks the disk cache of rasterised SVG pictures: a raster kept under its SVG text, size and
 * optional recipe has to come back pixel for pixel, and a lookup that differs in any of these has
 * to miss. The fixture gives each test a cache folder of its own, so file counts start from
 * nothing. The rasters are made-up patterns, unrelated to the SVG text, because the cache stores
 * whatever surface it is handed.
 */
#include "platform/render/SvgRasterCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace {

using Platform::SurfacePtr;
using Platform::SvgRasterCache;

// Serves purely as a key here; nothing rasterises it, so its 4 x 4 size need not match the
// surfaces kept under it.
const std::string kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";

SurfacePtr Pattern(int w, int h, std::uint32_t seed) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Each pixel depends on its place and the seed, so a shifted row, swapped axes or the
            // wrong raster shows up in a comparison. With seed 1 the first pixel is 0xFF000001 and
            // the one to its right holds 1 + 7919 = 7920. Around row 160 the sum outgrows 24 bits,
            // and the OR keeps alpha full all the same.
            row[x] = (seed + static_cast<std::uint32_t>(x * 7919 + y * 104729)) | 0xFF000000u;
        }
    }
    return s;
}

bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) {
        return false;
    }
    for (int y = 0; y < a.h; ++y) {
        // Compares w * 4 bytes of each row and leaves out the padding up to the pitch, which may
        // differ between surfaces. Both must have 4 bytes per pixel in the same format, as that is
        // not checked.
        if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch,
                        static_cast<const char*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

std::size_t FilesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    // With the error code a folder that does not exist yet gives an empty walk and a count of 0
    // instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        n += e.is_regular_file() ? 1 : 0;
    }
    return n;
}

class SvgRasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Files::SetCacheDir(dir.Path()); }
    void TearDown() override { Platform::Files::SetCacheDir({}); }
    TestSupport::TempDir dir;
};

TEST_F(SvgRasterCacheTest, AKeptRasterComesBackForTheSameTextAndSizeOnly) {
    const SurfacePtr raster = Pattern(320, 240, 1);
    EXPECT_EQ(SvgRasterCache::Find(kSvg, 320, 240), nullptr);
    SvgRasterCache::Keep(kSvg, *raster);
    const SurfacePtr back = SvgRasterCache::Find(kSvg, 320, 240);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(*back, *raster));
    EXPECT_EQ(SvgRasterCache::Find(kSvg + " ", 320, 240), nullptr);  // a changed picture misses
    // Both sizes have 76,800 pixels, so a key made from the pixel count alone would wrongly hit.
    EXPECT_EQ(SvgRasterCache::Find(kSvg, 240, 320), nullptr);        // so does another size
    // Small rasters are quicker to make again than to read.
    SvgRasterCache::Keep(kSvg, *Pattern(32, 32, 2));
    EXPECT_EQ(FilesIn(SvgRasterCache::Folder()), 1u);
}

TEST_F(SvgRasterCacheTest, AComposedPictureIsKeptUnderItsRecipe) {
    const SurfacePtr plain = Pattern(200, 100, 5);
    const SurfacePtr composed = Pattern(200, 100, 6);
    SvgRasterCache::Keep(kSvg, *plain);
    // The plain raster of the same text and size is already there, but asking with a recipe must
    // not fall back to it.
    EXPECT_EQ(SvgRasterCache::Find(kSvg, 200, 100, "nine-slice 1 2 3 4"), nullptr);
    SvgRasterCache::Keep(kSvg, *composed, "nine-slice 1 2 3 4");
    const SurfacePtr back = SvgRasterCache::Find(kSvg, 200, 100, "nine-slice 1 2 3 4");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(*back, *composed));
    EXPECT_EQ(SvgRasterCache::Find(kSvg, 200, 100, "nine-slice 1 2 3 5"), nullptr);  // another recipe misses
    // Keeping the composed picture must not have overwritten the plain one, which has the same
    // text and size.
    const SurfacePtr stillPlain = SvgRasterCache::Find(kSvg, 200, 100);
    ASSERT_NE(stillPlain, nullptr);
    EXPECT_TRUE(SamePixels(*stillPlain, *plain));
}

TEST_F(SvgRasterCacheTest, AKeptRasterReadStraightIntoASoftwareTextureDrawsTheSamePixels) {
    const SurfacePtr raster = Pattern(160, 120, 7);
    SvgRasterCache::Keep(kSvg, *raster);
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(SvgRasterCache::FindTexture(renderer, kSvg, 160, 120, "stretch"), nullptr);
    {
        // The texture lives in its own block because it has to be released before its renderer:
        // SDL_DestroyRenderer frees the renderer's textures, and the pointer would then free it a
        // second time.
        Platform::TexturePtr texture = SvgRasterCache::FindTexture(renderer, kSvg, 160, 120);
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture.get(), nullptr, nullptr);
        // SDL may queue draw calls; presenting carries them out, so the target's pixels can be
        // compared afterwards.
        SDL_RenderPresent(renderer);
        EXPECT_TRUE(SamePixels(*target, *raster));
    }
    SDL_DestroyRenderer(renderer);
}

TEST_F(SvgRasterCacheTest, ADamagedFileIsIgnoredAndWrittenAnew) {
    const SurfacePtr raster = Pattern(300, 300, 3);
    SvgRasterCache::Keep(kSvg, *raster);
    ASSERT_EQ(FilesIn(SvgRasterCache::Folder()), 1u);
    const auto file = std::filesystem::directory_iterator(SvgRasterCache::Folder())->path();
    // Measured once for all three rounds. That holds because each round ends by keeping the raster
    // again, which restores the full file before the next offset is used.
    const auto size = std::filesystem::file_size(file);
    struct Damage {
        const char* what;
        std::uintmax_t offset;  // where a byte is flipped, or the file is cut
        bool cut;
    };
    for (const Damage d : {Damage{"a pixel", size - 5, false}, Damage{"the header", 2, false},
                           Damage{"the length", size / 2, true}}) {
        SCOPED_TRACE(d.what);
        if (d.cut) {
            std::filesystem::resize_file(file, d.offset);
        } else {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(static_cast<std::streamoff>(d.offset));
            const char c = static_cast<char>(f.get());
            // Reading the byte moved the position on by one, and a stream opened for both
            // directions needs a seek between reading and writing. The XOR then flips a single
            // bit, so the byte is sure to change.
            f.seekp(static_cast<std::streamoff>(d.offset));
            f.put(static_cast<char>(c ^ 0x40));
        }
        EXPECT_EQ(SvgRasterCache::Find(kSvg, 300, 300), nullptr);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        EXPECT_EQ(SvgRasterCache::FindTexture(renderer, kSvg, 300, 300), nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        // Has to replace the damaged file; skipping the write because a file is already there
        // would leave the cache missing for good.
        SvgRasterCache::Keep(kSvg, *raster);
        const SurfacePtr back = SvgRasterCache::Find(kSvg, 300, 300);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(SamePixels(*back, *raster));
    }
}

TEST_F(SvgRasterCacheTest, TheFolderKeepsABoundedNumberOfFiles) {
    const SurfacePtr raster = Pattern(64, 64, 4);  // the smallest kept, so the folder stays small
    // Each number makes a different SVG text and so a different key, four more than the folder may
    // hold. The last key ends in kMaxFiles + 3.
    for (std::size_t i = 0; i < SvgRasterCache::kMaxFiles + 4; ++i) {
        SvgRasterCache::Keep(kSvg + std::to_string(i), *raster);
    }
    EXPECT_LE(FilesIn(SvgRasterCache::Folder()), SvgRasterCache::kMaxFiles);
    // The newest is among those kept.
    EXPECT_NE(SvgRasterCache::Find(kSvg + std::to_string(SvgRasterCache::kMaxFiles + 3), 64, 64), nullptr);
}

}  // namespace
