// The splash on windows of any portrait shape: the title stays whole and the picture covers
// the window, while a 9:16 window shows it exactly as designed.
#include <gtest/gtest.h>

#include "game/shell/CoverHeight.h"
#include "game/shell/SplashScene.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "support/Harness.h"

TEST(SplashWindow, ThePictureCoversATallWindowAndTheTitleStaysWhole) {
    struct Case {
        float design, view, scale;
    };
    for (const Case& c : {Case{1422.0f, 1280.0f, 1.0f}, Case{1422.0f, 1560.0f, 1560.0f / 1422.0f},
                          Case{0.0f, 1560.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(HornRush::CoverHeight::ScaleFor(c.design, c.view), c.scale) << c.view;
    }

    TestSupport::Harness h;
    HornRush::SplashScene::Register();
    ASSERT_TRUE(h.Load(HornRush::SplashScene::kName));
    h.Frames(2);
    const Platform::Node* content = h.Find("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_FLOAT_EQ(content->LocalScale().y, 1.0f);

    Platform::Camera::Main().SetScreenSize(1080, 2340);  // a 9:19.5 phone
    h.Frames(3);
    const Platform::Vec2 view = Platform::Camera::Main().VisibleSize();
    EXPECT_GE(view.x, 719.0f) << "the title is about as wide as the design width";
    EXPECT_GE(1422.0f * content->LocalScale().y, view.y - 0.5f);

    Platform::Camera::Main().SetScreenSize(720, 1280);
    h.Frames(3);
    EXPECT_FLOAT_EQ(content->LocalScale().y, 1.0f);
}
