#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/FontLibrary.h"

namespace Platform {
namespace {

// Measures are remembered per text and size; another font (or size) must never get the old ones.
TEST(FontLibrary, RememberedMeasuresFollowTheFontAndTheSize) {
    const std::filesystem::path mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(mono)) {
        GTEST_SKIP() << "needs fonts-dejavu-core";
    }
    FontLibrary& fonts = FontLibrary::Instance();
    fonts.SetFontPath({});
    const auto bold = fonts.Measure("Horn Rush iii", 40);
    ASSERT_GT(bold.first, 0);
    EXPECT_EQ(fonts.Measure("Horn Rush iii", 40), bold);
    EXPECT_LT(fonts.Measure("Horn Rush iii", 20).first, bold.first);

    fonts.SetFontPath(mono);
    const auto fixed = fonts.Measure("Horn Rush iii", 40);
    EXPECT_NE(fixed.first, bold.first);
    fonts.SetFontPath({});
    EXPECT_EQ(fonts.Measure("Horn Rush iii", 40), bold);
}

}  // namespace
}  // namespace Platform
