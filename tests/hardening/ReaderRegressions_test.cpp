// Inputs the fuzz targets (fuzz/) found, kept as tests of the reader they broke.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/Files.h"
#include "platform/json/Value.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/sdk/EventOutbox.h"
#include "support/TempDir.h"

namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

// fuzz_outbox: two lines with the same number were both kept, so the event would have been sent
// twice and the order check of the upload broken.
TEST(ReaderRegressions, AnOutboxNumberSeenTwiceIsOneEvent) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "outbox.jsonl";
    WriteText(file, R"({"seq":1,"event":{"event_type":"a"}})"
                    "\n"
                    R"({"seq":3,"event":{"event_type":"b"}})"
                    "\n"
                    R"({"seq":3,"event":{"event_type":"c"}})"
                    "\n");
    Platform::Sdk::EventOutbox box(file, 100);
    box.Load();
    ASSERT_EQ(box.Size(), 2u);
    EXPECT_EQ(box.Entries()[1].seq, 3u);
    EXPECT_EQ(box.Entries()[1].json, R"({"event_type":"b"})");
    EXPECT_EQ(box.NextSeq(), 4u);
    // The journal was healed: a fresh read sees the same.
    Platform::Sdk::EventOutbox again(file, 100);
    again.Load();
    EXPECT_EQ(again.Size(), 2u);
}

// fuzz_outbox's check, on a hand-made journal: a number near the top of the 64-bit range made the
// next event's number too large to read back as an integer, so that event was lost on reload.
// Such a line is damaged; numbering goes on from the lines that make sense.
TEST(ReaderRegressions, AnOutboxNumberNoCountCouldReachIsADamagedLine) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "outbox.jsonl";
    WriteText(file, R"({"seq":4,"event":{"event_type":"a"}})"
                    "\n"
                    R"({"seq":9223372036854775807,"event":{"event_type":"b"}})"
                    "\n");
    Platform::Sdk::EventOutbox box(file, 100);
    box.Load();
    ASSERT_EQ(box.Size(), 1u);
    EXPECT_EQ(box.NextSeq(), 5u);
    box.Add(Platform::Json::Value::Object());
    Platform::Sdk::EventOutbox again(file, 100);
    again.Load();
    ASSERT_EQ(again.Size(), 2u);
    EXPECT_EQ(again.Entries()[1].seq, 5u);

    // fuzz_outbox: a marker right at the limit is readable, but the number after it would not be;
    // the next event starts the numbering afresh instead, and every event still reads back.
    WriteText(file, R"({"seq":3,"event":{"event_type":"a"}})"
                    "\n"
                    R"({"done":9007199254740992})"
                    "\n"
                    R"({"seq":9007199254740992,"event":{"event_type":"b"}})"
                    "\n");
    Platform::Sdk::EventOutbox edge(file, 100);
    edge.Load();
    ASSERT_EQ(edge.Size(), 0u);
    EXPECT_EQ(edge.Add(Platform::Json::Value::Object()), 1u);
    Platform::Sdk::EventOutbox edgeAgain(file, 100);
    edgeAgain.Load();
    ASSERT_EQ(edgeAgain.Size(), 1u);
    EXPECT_EQ(edgeAgain.Entries()[0].seq, 1u);
}

// fuzz_svg_sprite: a gradient with a single stop made SDL_image's rasteriser read past the end
// of its gradient (seen as a crash under the fuzzer, as "invalid read" under valgrind). Such a
// sprite now reaches the rasteriser with the stop doubled, which draws the same solid colour.
TEST(ReaderRegressions, AOneStopGradientIsDrawnAsItsSolidColour) {
    const std::string svg = R"svg(<svg width="40" height="40"><!-- one stop --><defs>
        <linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="1" stop-color="#ff0000"/>
        </linearGradient></defs><rect width="40" height="40" fill="url(#g)"/>text</svg>)svg";
    auto& library = Platform::SpriteLibrary::Instance();
    const Platform::SpriteAsset* asset = library.Register("one_stop_gradient", svg);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Width(), 40.0f);
    EXPECT_EQ(Count(asset->Svg(), "<stop "), 2);
    EXPECT_EQ(asset->Svg().find("<!--"), std::string::npos);
    EXPECT_EQ(asset->Svg().find("text"), std::string::npos);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        Platform::SpriteCache cache(renderer, true, 1 << 20);
        auto entry = cache.Get(*asset, 16, 16, 0xffffffffu, 1.0f);
        ASSERT_NE(entry.texture, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect dst{0, 0, 16, 16};
        SDL_RenderCopy(renderer, entry.texture, nullptr, &dst);
        const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
        EXPECT_EQ(pixels[8 * (surface->pitch / 4) + 8] & 0x00ffffffu, 0x00ff0000u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Found by the kill test (tests/hardening/CrashSafety_test.cpp): a write killed between making
// its temporary file and the rename left that file behind, one more with every crash. The next
// run's first write of the same file removes them, and nothing else.
TEST(ReaderRegressions, LeftoversOfKilledWritesAreRemovedByTheNextRun) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "store";
    WriteText(dir.Path() / ".store.Ab12Cd", "half");
    WriteText(dir.Path() / ".store.x9Y8z7", "half");
    WriteText(dir.Path() / ".store.notmine", "keep");
    WriteText(dir.Path() / ".other.Ab12Cd", "keep");
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(file, "new"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / ".store.Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / ".store.x9Y8z7"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / ".store.notmine"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / ".other.Ab12Cd"));
    EXPECT_EQ(*Platform::Files::ReadText(file), "new");
}

// fuzz_svg_sprite: a width of many digits read as infinity, and the raster size computed from it
// overflowed the conversion to int (undefined behaviour). Sizes that are not finite or out of any
// sensible range make the sprite unreadable; extreme but finite ones rasterise within bounds.
TEST(ReaderRegressions, SpritesWithExtremeSizesNeverOverflowTheRaster) {
    struct Case {
        const char* svg;
        bool readable;
    };
    const Case cases[] = {
        {R"(<svg width="5555555555555555555555555555555555555555555560" height="60"><rect width="9" height="9"/></svg>)",
         false},
        {R"(<svg viewBox="0 0 1e30 1"><rect width="9" height="9"/></svg>)", false},
        {R"(<svg width="nan" height="inf" viewBox="0 0 nan 4"><rect width="9" height="9"/></svg>)", false},
        {R"(<svg width="1e-30" height="1"><rect width="9" height="9"/></svg>)", true},
        {R"(<svg width="60" height="60" data-slice="1e39 12 10 nan"><rect width="60" height="60"/></svg>)",
         true},
        {R"(<svg width="999999" height="0.001" data-slice="0.0004"><rect width="9" height="9"/></svg>)",
         true},
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        const auto* asset = Platform::SpriteLibrary::Instance().Register("extreme", c.svg);
        ASSERT_EQ(asset != nullptr, c.readable);
        if (asset != nullptr) {
            Platform::SpriteCache cache(renderer, true, 1 << 22);
            const auto entry = cache.Get(*asset, 32, 32, 0xffffffffu, 2.0f);
            EXPECT_LE(entry.width, 4096);
            EXPECT_LE(entry.height, 4096);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// fuzz_svg_sprite (LeakSanitizer): SDL_image's rasteriser returned without freeing its image
// whenever it ended up with no size of its own, once per raster: its reader ends a tag at a ">"
// even inside quotes, takes the size of a nested <svg> or the last of repeated attributes, reads a
// view box of three numbers, and splits tags on bytes it does not expect. It now gets the size we read as
// plain numbers and only plain names and values.
TEST(ReaderRegressions, ASizeTheRasteriserCannotReadLeaksNothing) {
    struct Case {
        const char* svg;
        const char* gone;  // what must not reach the rasteriser
    };
    const Case cases[] = {
        {R"(<svg width="5>0" viewBox="0 0 20 10"><rect width="20" height="10" fill="#00ff00"/></svg>)",
         "5>0"},
        {R"(<svg width="20" height="10"><svg width="0" height="x"/><rect width="20" height="10"/></svg>)",
         "height=\"x\""},
        {R"(<svg width="20" height="10" height=""><rect width="20" height="10"/></svg>)", "height=\"\""},
        {R"(<svg width="20" height="10" viewBox="00 280 110"><rect width="20" height="10"/></svg>)",
         "viewBox"},
        {"<svg width=\"20\" height=\"10\" \xdb\xdb=\"1\" data-slice=\"\xe0 1\"><rect width=\"20\" "
         "height=\"10\"/></svg>",
         "data-slice"},
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        const auto* asset = Platform::SpriteLibrary::Instance().Register("odd_size", c.svg);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->Width(), 20.0f);
        EXPECT_EQ(asset->Svg().find(c.gone), std::string::npos);
        EXPECT_NE(asset->Svg().find(R"(width="20")"), std::string::npos);
        Platform::SpriteCache cache(renderer, true, 1 << 20);
        EXPECT_NE(cache.Get(*asset, 20, 10, 0xffffffffu, 1.0f).texture, nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// fuzz_svg_sprite: a gradient coordinate of 1e39 (infinity as a float) made SDL_image's
// rasteriser index its colour table far out of range (SIGSEGV). Attributes holding numbers past
// any drawing's range do not reach it; colours and references that look like numbers do.
TEST(ReaderRegressions, HugeNumbersNeverReachTheRasteriser) {
    const std::string svg =
        R"svg(<svg width="40" height="40"><defs><linearGradient id="n" x1="1e39" y2="1"><stop offset="0"/>)svg"
        R"svg(<stop offset="1" stop-color="#1e9999"/></linearGradient></defs>)svg"
        R"svg(<rect width="40" height="40" fill="url(#n)" stroke="#2e50aa" stroke-width="-3e12"/></svg>)svg";
    const auto* asset = Platform::SpriteLibrary::Instance().Register("huge_numbers", svg);
    ASSERT_NE(asset, nullptr);
    for (const char* gone : {"1e39", "-3e12"}) {
        EXPECT_EQ(asset->Svg().find(gone), std::string::npos) << gone;
    }
    for (const char* kept : {"#1e9999", "url(#n)", "#2e50aa", R"(offset="1")"}) {
        EXPECT_NE(asset->Svg().find(kept), std::string::npos) << kept;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        Platform::SpriteCache cache(renderer, true, 1 << 20);
        EXPECT_NE(cache.Get(*asset, 40, 40, 0xffffffffu, 1.0f).texture, nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
