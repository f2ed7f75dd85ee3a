/*
 * Checks a skeleton as a component on a scene node: drawn through the offscreen renderer, and
 * advanced by world steps. The fixture parses one small asset and hands it to the component, and
 * the tests then move time with World::Step or draw with SceneRenderer. Poses are read back from
 * the arm, bone 1, whose swing covers 90 degrees in one second, so an angle also tells the track's
 * time. The last test leaves the asset out.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/World.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace Platform {
namespace {

// One bone swinging 0 -> 90 degrees over a second, with a red square drawn 100 right and 100 up of it.
const char* kAsset = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "slots": [{"name": "box", "bone": "arm", "attachment": "T_SkelRed", "x": 100, "y": 100, "width": 40, "height": 40}],
  "animations": {"swing": {"duration": 1.0, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}
})";

// Gives the low 24 bits of one pixel. A failed read returns 0xFFFFFFFF, which no masked pixel can
// equal, so a colour comparison fails instead of passing by chance. The caller must keep x and y
// inside the frame.
std::uint32_t Pixel(const Renderer& renderer, int x, int y) {
    auto frame = renderer.ReadPixels();
    if (!frame) {
        return 0xFFFFFFFFu;
    }
    // The pitch is in bytes and may exceed the width times four, so the row is found on a byte
    // pointer before the cast to 32-bit pixels.
    const auto* row = static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

// The members are initialised in the order they are declared: the node needs the world, and the
// component needs the node.
struct SkeletonOnNode : ::testing::Test {
    World world;
    Node* node = world.CreateNode("Bull");
    SkeletonAnimation* skeleton = node->AddComponent<SkeletonAnimation>();

    void SetUp() override {
        std::string error;
        auto data = SkeletonData::Parse(kAsset, "box", &error);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // skeleton without checking it again.
        ASSERT_NE(data, nullptr) << error;
        skeleton->SetSkeletonData(data);
    }
};

TEST_F(SkeletonOnNode, NegativeNodeScaleMirrorsTheDrawing) {
    SpriteLibrary::Instance().Register("T_SkelRed",
                                       "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                                       "<rect width='40' height='40' fill='#ff0000'/></svg>");
    auto renderer = Renderer::CreateOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    Camera camera;  // 1280 units high on 1280 pixels: one unit a pixel, origin at (360, 640)
    SceneRenderer scene;
    struct Case {
        Vec3 scale;
        int x;  // screen pixel where the square must be
        int y;
    };
    // With no animation set the arm stays at angle 0, so the square's centre is at (100, 100) from
    // the node. Screen y runs down: 360 + 100 = 460 and 640 - 100 = 540. A negative x scale gives
    // 360 - 100 = 260, a negative y scale 640 + 100 = 740.
    for (const Case& c :
         {Case{{1, 1, 1}, 460, 540}, Case{{-1, 1, 1}, 260, 540}, Case{{-1, -1, 1}, 260, 740}}) {
        node->SetLocalScale(c.scale);
        scene.RenderFrame(*renderer, world, camera, Color::Black());
        EXPECT_EQ(Pixel(*renderer, c.x, c.y), 0xFF0000u) << c.scale.x << "," << c.scale.y;
        // The unmirrored spot stays empty unless it is the same one.
        if (c.x != 460 || c.y != 540) {
            EXPECT_EQ(Pixel(*renderer, 460, 540), 0x000000u) << c.scale.x << "," << c.scale.y;
        }
    }
}

TEST_F(SkeletonOnNode, PlaysInGameTimeWithItsOwnTimeScale) {
    ASSERT_TRUE(skeleton->SetAnimation("swing", false));
    EXPECT_EQ(skeleton->AnimationName(), "swing");
    auto armRotation = [&] { return skeleton->GetSkeleton()->Bone(1).rotation; };
    // 30 steps of 1/60 s make 0.5 s, half of the swing, hence 45 degrees. One frame is worth 1.5
    // degrees, so the tolerance of 1 would show a frame too many or too few.
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_NEAR(armRotation(), 45.0f, 1.0f);
    skeleton->SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_NEAR(armRotation(), 45.0f, 1.0f);
    int completes = 0;
    skeleton->SetOnComplete([&](const std::string&) { ++completes; });
    skeleton->SetTimeScale(1.0f);
    // The track stands at 0.5 s, so it reaches its end after about 30 of these 60 steps. The rest
    // run past the end, where the pose must hold and the callback must not fire again.
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(armRotation(), 90.0f);  // held at the end
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(skeleton->IsComplete());

    skeleton->SetToSetupPose();
    EXPECT_FLOAT_EQ(armRotation(), 0.0f);

    Log::StartCapture();
    // A refused name leaves the current animation in place, and asking for it twice logs it once.
    EXPECT_FALSE(skeleton->SetAnimation("fly", true));
    EXPECT_FALSE(skeleton->SetAnimation("fly", true));
    EXPECT_EQ(skeleton->AnimationName(), "swing");
    int reports = 0;
    for (const auto& line : Log::CapturedLines()) {
        reports += line.find("fly") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
}

// Headless runs draw nothing: a track nobody listens to stays where it is there, one with a
// listener plays on, and drawing again plays on from where it stood.
TEST_F(SkeletonOnNode, AWorldNeverDrawnMovesOnlyTracksSomeoneListensTo) {
    ASSERT_TRUE(skeleton->SetAnimation("swing", false));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.0f / 60.0f);
        }
    };
    frames(15);
    const float drawnTime = skeleton->State()->TrackTime();
    EXPECT_GT(drawnTime, 0.2f);
    world.SetDrawn(false);
    frames(15);
    EXPECT_EQ(skeleton->State()->TrackTime(), drawnTime);
    int completes = 0;
    skeleton->SetOnComplete([&](const std::string&) { ++completes; });
    // 0.25 s already played plus 60 frames makes 1.25 s, past the 1 s end, so the listener hears
    // one completion even though the world is not drawn.
    frames(60);
    EXPECT_EQ(completes, 1);
    skeleton->SetOnComplete({});
    // Setting the same animation again starts it from 0. After the 30 drawn frames below it is at
    // 0.5 s, or 45 degrees, not held at the finished 90.
    ASSERT_TRUE(skeleton->SetAnimation("swing", false));
    world.SetDrawn(true);
    frames(30);
    EXPECT_NEAR(skeleton->GetSkeleton()->Bone(1).rotation, 45.0f, 1.0f);
    // Posing at once is left to whoever looks next.
    world.SetDrawn(false);
    skeleton->SetToSetupPose();
    skeleton->ApplyState();
    // The track still stands at 0.5 s, so applying it gives 45 again in place of the set-up angle
    // of 0, even in an undrawn world.
    EXPECT_NEAR(skeleton->GetSkeleton()->Bone(1).rotation, 45.0f, 1.0f);
}

TEST(SkeletonAnimationEmpty, WithoutAnAssetNothingHappens) {
    World world;
    auto* s = world.CreateNode("Bare")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(s->HasSkeleton());
    EXPECT_FALSE(s->SetAnimation("run1", true));
    s->SetToSetupPose();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(s->AnimationName(), "");
}

}  // namespace
}  // namespace Platform
