#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/util/UtilDevice.h"
#include "framework/util/UtilErrors.h"
#include "framework/util/UtilGeometry.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Sprite.h"
#include "support/Harness.h"

namespace Util = Orlo::Util;

namespace {
void ExpectColor(Platform::Color c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}
}  // namespace

TEST(UtilColor, CodesAndHtmlColours) {
    ExpectColor(Util::GetColorByCode(""), 1, 1, 1, 1);
    ExpectColor(Util::GetColorByCode("ff8000"), 1, 128.0f / 255, 0, 1);
    ExpectColor(Util::GetColorByCode("FF800012"), 1, 128.0f / 255, 0, 1);  // only the first three pairs
    EXPECT_THROW(Util::GetColorByCode("ff80"), Util::FormatError);
    EXPECT_THROW(Util::GetColorByCode("zz0000"), Util::FormatError);

    ExpectColor(Util::GetColor("f80"), 1, 136.0f / 255, 0, 1);
    ExpectColor(Util::GetColor("ff880080"), 1, 136.0f / 255, 0, 128.0f / 255);
    ExpectColor(Util::GetColor("2f6bff"), 47.0f / 255, 107.0f / 255, 1, 1);
    for (const char* bad : {"", "red", "12345", "ggg"}) {
        ExpectColor(Util::GetColor(bad), 1, 1, 1, 1);
    }
}

TEST(UtilScreen, PanelScaleFollowsTheScreensAspect) {
    Platform::Camera::Main().SetScreenSize(1440, 1280);
    EXPECT_FLOAT_EQ(Util::uiScreenWidth(), 810.0f);
    EXPECT_FLOAT_EQ(Util::uiScreenHeight(), 720.0f);
    EXPECT_EQ(Util::GetActualPanelWidth(100.5f), 709);
    EXPECT_FLOAT_EQ(Util::GetScale(100.5f).x, 0.00305f * 709);
    EXPECT_FLOAT_EQ(Util::GetScale(100.5f).y, 0.00305f * 709);
    Platform::Camera::Main().SetScreenSize(720, 1280);
}

TEST(UtilFiles, CacheCopyFirstThenDataFolder) {
    const std::string name = "/cfg.txt";
    EXPECT_EQ(Util::GetFilePath(name), Platform::Files::DataDir().string() + name);
    std::filesystem::create_directories(Platform::Files::CacheDir());
    std::ofstream(Platform::Files::CacheDir().string() + name) << "x";
    EXPECT_EQ(Util::GetFilePath(name), Platform::Files::CacheDir().string() + name);
    const std::filesystem::path update = Util::FileUpdateLocation();
    EXPECT_EQ(update.parent_path(), Platform::Files::CacheDir());
    EXPECT_EQ(update.filename().string().size(), 4u);
}

TEST(UtilDevice, DeviceAnswersAndLaunchRequests) {
    EXPECT_EQ(Util::DeviceId().size(), 32u);
    EXPECT_FALSE(Util::DeviceModel().empty());
    EXPECT_FALSE(Util::DeviceName().empty());
    EXPECT_FALSE(Util::DeviceLanguage().empty());
    EXPECT_FALSE(Util::IsIPhoneX());
    EXPECT_FALSE(Util::IsIpad());
    Platform::Log::StartCapture();
    EXPECT_FALSE(Util::IsAppInstalled("com.example.other"));
    EXPECT_TRUE(Platform::Log::CapturedContains(" ********LaunchOtherApp "));
}

TEST(UtilSprites, NaturalSizeThenScale) {
    TestSupport::Harness h;
    Platform::SpriteLibrary::Instance().Register(
        "TestIcon",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20"/></svg>)");
    auto* node = h.World().CreateNode("icon");
    node->SetLocalScale(Platform::Vec3{1, 1, 3});
    auto* sprite = node->AddComponent<Platform::Sprite>();
    Util::SetSpriteWithScale(sprite, "TestIcon", 2.0f);
    EXPECT_EQ(sprite->SpriteName(), "TestIcon");
    EXPECT_FLOAT_EQ(sprite->Size().x, 40.0f);
    EXPECT_EQ(node->LocalScale(), (Platform::Vec3{2, 2, 3}));
    Util::SetSpriteWithScale(sprite, "", 5.0f);  // nothing for an empty name
    EXPECT_EQ(node->LocalScale(), (Platform::Vec3{2, 2, 3}));

    Util::SetSpriteWithHeight(sprite, "TestIcon", 50.0f);
    EXPECT_EQ(node->LocalScale(), (Platform::Vec3{2.5f, 2.5f, 2.5f}));
    node->SetLocalScale(Platform::Vec3{7, 7, 7});
    Util::SetSpriteWithHeight(sprite, "TestIcon", 0.0f);  // no height: scale untouched
    EXPECT_EQ(node->LocalScale(), (Platform::Vec3{7, 7, 7}));
}

TEST(UtilGeometry, ProjectileFormulas) {
    EXPECT_FLOAT_EQ(Util::AngleOfProjectile(1.0f, 1.0f), 0.785398163f);
    const auto p = Util::GetTrajectoryCoordinate(2.0f, 4.0f, 3.0f, 10.0f);
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f * 3.0f / 4.0f - 0.5f * 10.0f * 4.0f / 16.0f);
    struct Case {
        float vx;
        int coins;
        int interval;  // vy 10, g 2
    };
    for (const Case& c :
         std::vector<Case>{{23.9f, 9, 29}, {24.0f, 11, 24}, {25.9f, 11, 25}, {26.0f, 13, 21}}) {
        EXPECT_EQ(Util::GetNumCoins(c.vx), c.coins) << c.vx;
        EXPECT_EQ(Util::GetIntervalLength(c.vx, 10.0f, 2.0f), c.interval) << c.vx;
    }
    EXPECT_EQ(Util::UpdateVector3({1, 2, 3}, 4, 5, 6), (Platform::Vec3{4, 5, 6}));
    EXPECT_EQ(Util::UpdateVector4({}, 1, 2, 3, 4), (Util::Vec4{1, 2, 3, 4}));
}
