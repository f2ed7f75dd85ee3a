/*
 * Draws small scenes through RenderContext and checks the result by reading single pixels back.
 * The fixture gives each test a fresh offscreen renderer with a frame already begun; a test draws,
 * calls EndFrame and then samples points whose colour follows from the camera mapping. Sprites are
 * drawn by name from SpriteLibrary, which like FontLibrary is one shared instance, so
 * registrations and font paths outlast a test. Counters on the renderer's sprite cache show when a
 * texture was reused or not needed at all. One test opens a window on SDL's dummy driver instead.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Image.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "support/TempDir.h"

using namespace Platform;

namespace {

// Written as 0xRRGGBB without alpha, the form PixelAt returns.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A 720 x 1280 offscreen frame over a 1280-unit view: one world unit is one pixel, the world
// origin at pixel (360, 640).
struct RenderFrame : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so the sprite cache counts start afresh with
    // this renderer.
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(720, 1280);
    Camera camera;
    void SetUp() override {
        // A fatal failure here leaves SetUp before the renderer is used and keeps the test body
        // from running.
        ASSERT_NE(renderer, nullptr);
        SpriteLibrary::Instance().Register("T_Red", SquareSvg("#ff0000"));
        SpriteLibrary::Instance().Register("T_Halves",
                                           "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                           "<rect width='50' height='100' fill='#ff0000'/>"
                                           "<rect x='50' width='50' height='100' fill='#0000ff'/></svg>");
        // Tests can draw at once; those that loop over cases begin further frames themselves.
        renderer->BeginFrame(Color::Black());
    }
};

}  // namespace

TEST_F(RenderFrame, FilledRectLandsWhereTheCameraPutsIt) {
    RenderContext ctx(*renderer, camera);
    // Lower-left quarter of the screen in world units: x < 0, y < 0.
    ctx.FillRect(Affine2D::Translate({-180, -320}), {360, 640}, Color(1, 0, 0));
    renderer->EndFrame();
    // Pixel (100, 1000) is world (-260, -360), inside the quarter. The next two points leave it in
    // x and in y, which would expose a swapped axis or a flipped y.
    EXPECT_EQ(PixelAt(*renderer, 100, 1000), kRed);
    EXPECT_EQ(PixelAt(*renderer, 600, 1000), kBlack);
    EXPECT_EQ(PixelAt(*renderer, 100, 200), kBlack);
}

TEST_F(RenderFrame, SpriteMirrorsTintsAndFills) {
    struct Case {
        const char* what;
        Vec2 scale;
        SpriteStyle style;
        std::uint32_t left, right;  // pixels 25 units left and right of the centre
    };
    // The green tint turns both halves black because tinting multiplies: red and blue have no
    // green to keep. Filling from the right keeps the blue half in its place instead of sliding
    // the picture.
    const Case cases[] = {
        {"plain", {1, 1}, {}, kRed, kBlue},
        {"mirrored", {-1, 1}, {}, kBlue, kRed},
        {"upside down keeps sides", {1, -1}, {}, kRed, kBlue},
        {"tinted green", {1, 1}, {Color(0, 1, 0)}, kBlack, kBlack},
        {"half filled from the left", {1, 1}, {Color::White(), 1, FillMode::Horizontal, 0.5f}, kRed, kBlack},
        {"half filled from the right",
         {1, 1},
         {Color::White(), 1, FillMode::Horizontal, 0.5f, true},
         kBlack,
         kBlue},
        {"invisible", {1, 1}, {Color::White(), 0}, kBlack, kBlack},
    };
    for (const auto& c : cases) {
        // A new frame per case wipes the previous picture, so a case that expects black can't pass
        // or fail on leftovers.
        renderer->BeginFrame(Color::Black());
        RenderContext ctx(*renderer, camera);
        ctx.DrawSprite("T_Halves", Affine2D::Scale(c.scale), {100, 100}, c.style);
        renderer->EndFrame();
        // The sprite spans x 310 to 410, so 335 and 385 are the middles of its two halves.
        EXPECT_EQ(PixelAt(*renderer, 335, 640), c.left) << c.what;
        EXPECT_EQ(PixelAt(*renderer, 385, 640), c.right) << c.what;
    }
}

TEST_F(RenderFrame, TintedSpriteMultipliesItsColour) {
    RenderContext ctx(*renderer, camera);
    // The node's colour applies on top of the sprite's own. Half alpha over black gives 255 * 0.5,
    // about 0x80 in red; Near absorbs the rounding.
    ctx.SetNode(Affine2D::Identity(), Color(1, 1, 1, 0.5f));
    ctx.DrawSprite("T_Red", Affine2D::Identity(), {100, 100});
    renderer->EndFrame();
    EXPECT_TRUE(Near(PixelAt(*renderer, 360, 640), 0x800000)) << std::hex << PixelAt(*renderer, 360, 640);
}

TEST_F(RenderFrame, RotatedSpriteCoversTheTurnedQuad) {
    RenderContext ctx(*renderer, camera);
    // A 200 x 20 bar turned a quarter: it now runs up and down.
    ctx.DrawSprite("T_Red", Affine2D::Rotate(90), {200, 20});
    renderer->EndFrame();
    // 80 pixels above the centre is reached by the turned bar alone; 80 to the right would be red
    // had it stayed flat.
    EXPECT_EQ(PixelAt(*renderer, 360, 560), kRed);
    EXPECT_EQ(PixelAt(*renderer, 440, 640), kBlack);
}

TEST_F(RenderFrame, TurnedSpritesKeepTheirPictureAndAreMadeOnce) {
    struct Case {
        float degrees;  // counter-clockwise in the world (y up)
        Vec2 red;       // where the red half's middle lands, in world units from the centre
        Vec2 blue;
    };
    // The middle of a half lies 25 units from the centre. Turned by 45 degrees, (-25, 0) becomes
    // (-17.7, -17.7).
    const float d = 25.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {90, {0, -25}, {0, 25}}, {180, {25, 0}, {-25, 0}}, {-90, {0, 25}, {0, -25}},
        {45, {-d, -d}, {d, d}},  {-135, {d, d}, {-d, -d}},
    };
    for (const auto& c : cases) {
        // The first frame may rasterise the turned picture; the second repeats the pose to show
        // that it is reused.
        for (int frame = 0; frame < 2; ++frame) {
            renderer->BeginFrame(Color::Black());
            const std::size_t before = renderer->Sprites().Rasterisations();
            RenderContext ctx(*renderer, camera);
            ctx.DrawSprite("T_Halves", Affine2D::Rotate(c.degrees), {100, 100});
            renderer->EndFrame();
            auto at = [&](Vec2 p) {
                // World y runs up and pixel y runs down, hence the minus. World (17.7, 17.7) lands
                // on pixel (378, 622).
                return PixelAt(*renderer, static_cast<int>(std::lround(360 + p.x)),
                               static_cast<int>(std::lround(640 - p.y)));
            };
            EXPECT_EQ(at(c.red), kRed) << c.degrees;
            EXPECT_EQ(at(c.blue), kBlue) << c.degrees;
            // 75 units is just outside the square in every pose: its corners reach 70.7 units from
            // the centre.
            EXPECT_EQ(at({0, 75}), kBlack) << c.degrees;
            if (frame == 1) {
                // The turned texture is kept: the same pose again rasterises nothing.
                EXPECT_EQ(renderer->Sprites().Rasterisations(), before) << c.degrees;
            }
        }
    }
}

TEST_F(RenderFrame, MissingSpriteIsReportedOnceAndDrawsNothing) {
    Log::StartCapture();
    RenderContext ctx(*renderer, camera);
    // Three draws of the same unknown name have to leave one log line, or a missing sprite would
    // flood the log frame after frame.
    for (int i = 0; i < 3; ++i) {
        ctx.DrawSprite("No_Such_Sprite", Affine2D::Identity(), {100, 100});
    }
    renderer->EndFrame();
    int reports = 0;
    for (const auto& line : Log::CapturedLines()) {
        reports += line.find("No_Such_Sprite") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(PixelAt(*renderer, 360, 640), kBlack);
}

TEST_F(RenderFrame, MalformedSvgIsRefusedWithoutHarm) {
    auto& library = SpriteLibrary::Instance();
    // Register answers null for a cut-off tag, for a picture without a size and for empty text.
    EXPECT_EQ(library.Register("T_Broken", "<svg width='10' height="), nullptr);
    EXPECT_EQ(library.Register("T_NoSize", "<svg xmlns='http://www.w3.org/2000/svg'></svg>"), nullptr);
    EXPECT_EQ(library.Register("T_Empty", ""), nullptr);
    // Well-formed XML that the rasteriser cannot draw still draws nothing and keeps going.
    ASSERT_NE(library.Register("T_Odd", "<svg width='10' height='10'><path d='M 0 0 L'/></svg>"), nullptr);
    RenderContext ctx(*renderer, camera);
    for (const char* name : {"T_Broken", "T_NoSize", "T_Empty", "T_Odd"}) {
        ctx.DrawSprite(name, Affine2D::Identity(), {100, 100});
    }
    // This blue square is drawn after the bad sprites. Finding it at pixel (360, 340) proves that
    // they did not stop the frame.
    ctx.FillRect(Affine2D::Translate({0, 300}), {10, 10}, Color(0, 0, 1));
    renderer->EndFrame();
    EXPECT_EQ(PixelAt(*renderer, 360, 340), kBlue);
}

TEST_F(RenderFrame, TextIsDrawnAtItsAlignment) {
    RenderContext ctx(*renderer, camera);
    TextDrawStyle style;
    style.fontSize = 80;
    style.alignX = -1;  // starts at the origin, runs right
    ctx.DrawText("HHHH", Affine2D::Identity(), style);
    renderer->EndFrame();
    const Vec2 size = ctx.MeasureText("HHHH", 80);
    EXPECT_GT(size.x, 100);
    // Walks the pixel row through the origin and counts lit pixels on each side of x = 360.
    // Anything not black counts, so even a faint smoothed edge left of the origin fails the test.
    int lit = 0;
    int litLeft = 0;
    for (int x = 0; x < 720; ++x) {
        if (PixelAt(*renderer, x, 640) != kBlack) {
            (x < 360 ? litLeft : lit)++;
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litLeft, 0);
}

TEST_F(RenderFrame, PngHasTheFrameSizeAndColours) {
    TestSupport::TempDir dir;
    RenderContext ctx(*renderer, camera);
    // Centred at y = 320 and 640 high, the rectangle covers the upper half of the frame, so a file
    // saved upside down would be noticed.
    ctx.FillRect(Affine2D::Translate({0, 320}), {720, 640}, Color(1, 0, 0));
    renderer->EndFrame();
    const auto file = dir.Path() / "frame.png";
    ASSERT_TRUE(renderer->SavePng(file));
    SurfacePtr png(IMG_Load(file.c_str()));
    ASSERT_NE(png, nullptr);
    // The loader may return another pixel layout; the lambda below reads 32-bit ARGB words and
    // masks off the alpha.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_EQ(argb->w, 720);
    EXPECT_EQ(argb->h, 1280);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                      y * argb->pitch)[x] &
               0xFFFFFFu;
    };
    EXPECT_EQ(at(360, 100), kRed);
    EXPECT_EQ(at(360, 1200), kBlack);
    // Saving reports failure for a missing folder and does not create it.
    EXPECT_FALSE(renderer->SavePng(dir.Path() / "no-such-folder" / "frame.png"));
}

TEST(RenderWindow, OpensOnADisplaylessDriverAndReadsBack) {
    // The dummy video driver has no GPU: the window falls back to the software renderer.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Renderer::WindowOptions options;
    auto window = Renderer::OpenWindow(options);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsOffscreen());
    EXPECT_EQ(window->ScreenWidth(), 540);
    EXPECT_EQ(window->ScreenHeight(), 960);
    Camera camera;
    // The camera has to know the window's size to put the world origin in its middle, pixel (270,
    // 480), which is sampled below.
    camera.SetScreenSize(540, 960);
    window->BeginFrame(Color::Black());
    RenderContext ctx(*window, camera);
    ctx.FillRect(Affine2D::Identity(), {100, 100}, Color(0, 0, 1));
    auto frame = window->ReadPixels();  // before presenting: the frame just drawn
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, 540);
    const auto* row = static_cast<const std::uint8_t*>(frame->pixels) + 480 * frame->pitch;
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(row)[270] & 0xFFFFFFu, 0x0000FFu);
    window->EndFrame();
}

TEST_F(RenderFrame, MissingFontIsReportedOnceAndDrawsNoText) {
    Log::StartCapture();
    // The path is set on the shared library and stays in force until the last line of this test.
    FontLibrary::Instance().SetFontPath("/no/such/font.ttf");
    RenderContext ctx(*renderer, camera);
    TextDrawStyle style;
    style.fontSize = 80;
    for (int i = 0; i < 3; ++i) {
        ctx.DrawText("Horn", Affine2D::Identity(), style);
    }
    renderer->EndFrame();
    int reports = 0;
    for (const auto& line : Log::CapturedLines()) {
        reports += line.find("/no/such/font.ttf") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(PixelAt(*renderer, 360, 640), kBlack);
    // Measuring with a missing font gives zero width instead of failing.
    EXPECT_EQ(ctx.MeasureText("Horn", 80).x, 0.0f);
    // Back to the default font for later tests. The checks above are EXPECTs, so this line is
    // reached even when one of them fails.
    FontLibrary::Instance().SetFontPath({});
}

TEST_F(RenderFrame, PicturesFromFilesDrawTheirPixels) {
    TestSupport::TempDir dir;
    // Four RGBA pixels, row by row from the top: red, blue, then green, white.
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255};
    Image made = Image::FromRgba(2, 2, rgba);
    ASSERT_EQ(IMG_SavePNG(made.Surface(), (dir.Path() / "pic.png").c_str()), 0);
    Image loaded = Image::FromFile(dir.Path() / "pic.png");
    ASSERT_FALSE(loaded.Empty());
    EXPECT_EQ(loaded.Width(), 2);
    EXPECT_TRUE(Image::FromFile(dir.Path() / "missing.png").Empty());
    RenderContext ctx(*renderer, camera);
    // Each of the four pixels grows to 100 x 100. The points sampled below are the middles of
    // those blocks, away from edges where scaling may blend colours.
    ctx.DrawImage(loaded, Affine2D::Identity(), {200, 200});
    renderer->EndFrame();
    EXPECT_EQ(PixelAt(*renderer, 310, 590), kRed);   // top left
    EXPECT_EQ(PixelAt(*renderer, 410, 590), kBlue);  // top right
    EXPECT_EQ(PixelAt(*renderer, 310, 690), 0x00FF00u);
}

TEST_F(RenderFrame, SmallSpritesShareOneTextureAcrossTints) {
    // A disc, not a square: a plain square is filled without any texture (below).
    SpriteLibrary::Instance().Register("T_White",
                                       "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                       "<circle cx='50' cy='50' r='50' fill='#ffffff'/></svg>");
    RenderContext ctx(*renderer, camera);
    // The three draws differ in place and tint alone. The last has no tint and shows the picture's
    // own white.
    ctx.DrawSprite("T_White", Affine2D::Translate({-100, 0}), {20, 20}, {Color(0, 0, 1)});
    ctx.DrawSprite("T_White", Affine2D::Translate({0, 0}), {20, 20}, {Color(1, 0, 0)});
    ctx.DrawSprite("T_White", Affine2D::Translate({100, 0}), {20, 20});
    renderer->EndFrame();
    EXPECT_EQ(PixelAt(*renderer, 260, 640), kBlue);
    EXPECT_EQ(PixelAt(*renderer, 360, 640), kRed);
    EXPECT_EQ(PixelAt(*renderer, 460, 640), 0xFFFFFFu);
    // One entry for three colours means the tint is applied while drawing and is not part of the
    // cached texture.
    EXPECT_EQ(renderer->Sprites().Count(), 1u);
}

// A sprite that is one opaque rectangle over its whole box is filled, tinted like any sprite, at any
// size and without a texture; anything more than that is rasterised as usual.
TEST_F(RenderFrame, PlainRectangleSpritesAreFilled) {
    struct Case {
        const char* svg;
        bool solid;
    };
    // The refused pictures each break one condition: rounded corners, a rectangle short of the
    // box, opacity on the shape, a fill that is a reference, a second shape, and opacity on the
    // root.
    const Case cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8' viewBox='0 0 8 8'>"
         "<rect width='8' height='8' fill='#fff'/></svg>",
         true},
        {"<svg width='10' height='10'><rect x='0' y='0' width='10' height='10' fill='#ffffff'/></svg>", true},
        {"<svg width='10' height='10'><rect width='10' height='10' rx='2' fill='#ffffff'/></svg>", false},
        {"<svg width='10' height='10'><rect width='10' height='9' fill='#ffffff'/></svg>", false},
        {"<svg width='10' height='10'><rect width='10' height='10' fill='#ffffff' opacity='0.5'/></svg>",
         false},
        {"<svg width='10' height='10'><rect width='10' height='10' fill='url(#g)'/></svg>", false},
        {"<svg width='10' height='10'><rect width='10' height='10' fill='#fff'/><circle r='2'/></svg>",
         false},
        {"<svg width='10' height='10' opacity='0.5'><rect width='10' height='10' fill='#fff'/></svg>", false},
    };
    for (const auto& c : cases) {
        // Registering under the same name again has to judge the new text, not return the earlier
        // asset.
        const SpriteAsset* asset = SpriteLibrary::Instance().Register("T_Plain", c.svg);
        ASSERT_NE(asset, nullptr) << c.svg;
        EXPECT_EQ(asset->Solid().has_value(), c.solid) << c.svg;
    }

    // The last case left a picture that is not solid under this name; a solid one has to replace
    // it before drawing.
    SpriteLibrary::Instance().Register("T_Plain", SquareSvg("#ffffff", 8));
    renderer->Sprites().Clear();
    renderer->BeginFrame(Color::Black());
    RenderContext ctx(*renderer, camera);
    // Far larger than the picture, as a full-screen shade is.
    ctx.DrawSprite("T_Plain", Affine2D::Identity(), {4000, 4000}, {Color(0, 0, 1)});
    // Applies to the draws that follow, so the blue shade above stays opaque.
    ctx.SetNode(Affine2D::Identity(), Color(1, 1, 1, 0.5f));
    ctx.DrawSprite("T_Plain", Affine2D::Translate({0, 300}), {100, 100}, {Color(1, 0, 0)});
    renderer->EndFrame();
    EXPECT_EQ(PixelAt(*renderer, 10, 10), kBlue);
    // Red at half alpha over the blue shade leaves about half of each, 0x80 red and 0x80 blue.
    EXPECT_TRUE(Near(PixelAt(*renderer, 360, 340), 0x800080)) << std::hex << PixelAt(*renderer, 360, 340);
    // Both counts are zero although two sprites were drawn, so neither was rasterised.
    EXPECT_EQ(renderer->Sprites().Count(), 0u);
    EXPECT_EQ(renderer->Sprites().Rasterisations(), 0u);
}
