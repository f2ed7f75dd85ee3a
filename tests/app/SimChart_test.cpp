#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/SimChart.h"
#include "app/SimReport.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/World.h"
#include "platform/ui/Sprite.h"
#include "support/TempDir.h"

namespace HornRush::App {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const Platform::Image& image, int x, int y) {
    SDL_Surface* s = image.Surface();
    Uint32 pixel = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return {r, g, b};
}

// A bar starts at the bars' left edge (x 170); its length is where its colour last shows in the row
// (a reference line may cross it).
int BarLength(const Platform::Image& image, int y, Rgb colour) {
    int end = 170;
    for (int x = 170; x < image.Width(); ++x) {
        const Rgb p = PixelAt(image, x, y);
        if (std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 40) {
            end = x + 1;
        }
    }
    return end - 170;
}

// The chart as the game's own SVG rasteriser draws it (a browser draws the labels too). Set
// HR_SIM_CHART_PNG to keep the picture.
TEST(SimChart, BarsDrawAtTheirValues) {
    SimReport::Summary s;
    s.matches = 10;
    s.blueWins = 5;
    s.cards = {{"CDID_1", "bull", 30, 30, 0.6, 100, 50, 10, 5, 0.5},
               {"CDID_2", "bull", 10, 10, 0.2, 50, 100, 10, 5, 0.5},
               {"CDID_6", "spell", 10, 10, 0.2, 0, 0, 10, 2, 0.2}};
    const std::string svg = SimChart::Svg(s, "test chart");
    const int width = 960;
    const int height = std::atoi(svg.substr(svg.find("height=\"") + 8).c_str());
    ASSERT_GT(height, 400);

    ASSERT_NE(Platform::SpriteLibrary::Instance().Register("sim_chart_under_test", svg), nullptr);
    Platform::World world;
    Platform::Node* node = world.CreateNode("chart");
    auto* sprite = node->AddComponent<Platform::Sprite>("sim_chart_under_test");
    // One UI unit per pixel: the camera's virtual height is the picture's.
    Platform::Camera::Main().SetVirtualHeight(static_cast<float>(height));
    sprite->SetSize({static_cast<float>(width), static_cast<float>(height)});
    TestSupport::TempDir dir;
    const char* keep = std::getenv("HR_SIM_CHART_PNG");
    const std::filesystem::path png =
        keep != nullptr ? std::filesystem::path(keep) : dir.Path() / "chart.png";
    ASSERT_TRUE(Platform::Screenshot::RenderTree(*node, png, width, height));
    const Platform::Image image = Platform::Image::FromFile(png);
    ASSERT_FALSE(image.Empty());

    // Each panel: 56 units of heading, a row of 30 per card, 24 of axis, a gap of 28. The bars span
    // 700 units for the axis end.
    const int panel = 56 + 3 * 30 + 24 + 28;
    const int rows = 110 + 56;
    const Rgb gold{0xff, 0xc8, 0x3d};
    const Rgb blue{0x2f, 0x6b, 0xff};
    const Rgb red{0xe8, 0x38, 0x3d};
    // Share (axis to the largest, 60%, in steps of 20%): 60% and 20%.
    EXPECT_NEAR(BarLength(image, rows + 15, gold), 700, 4);
    EXPECT_NEAR(BarLength(image, rows + 30 + 15, gold), 233, 4);
    // Damage (axis to 100): blue's bar above red's in each row.
    EXPECT_NEAR(BarLength(image, rows + panel + 9, blue), 700, 4);
    EXPECT_NEAR(BarLength(image, rows + panel + 20, red), 350, 4);
    EXPECT_NEAR(BarLength(image, rows + panel + 30 + 20, red), 700, 4);
    // Blue's win rate (axis to 100%): 50% and 20%.
    EXPECT_NEAR(BarLength(image, rows + 2 * panel + 15, blue), 350, 4);
    EXPECT_NEAR(BarLength(image, rows + 2 * panel + 60 + 15, blue), 140, 4);
}

}  // namespace
}  // namespace HornRush::App
