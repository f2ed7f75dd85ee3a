/*
 * Tests the debug overlay from recorded frame to drawn pixel. The fixture steps an engine, or
 * records frame times by hand, draws the world through a SceneRenderer into an offscreen renderer,
 * and then compares the pixels, the overlay's figures and its cell texts with what the world and
 * renderer report themselves. Order matters: the overlay must be visible before a frame is
 * stepped, or that frame is not recorded, and the cell texts are read after a draw. The last test
 * needs no renderer, as it looks at the recorded stats alone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/DebugOverlay.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// Makes exactly one FillRect per draw, so one square in the world means one drawable and one scene
// draw call. The figures test relies on both counts.
class Square : public Component, public Drawable {
public:
    void Draw(RenderContext& ctx) override {
        ctx.FillRect(ctx.World(), {300, 300}, Color::FromHex(0x4F8A34));
    }
};

// Ignores the index, as there is a single counter. The tests change bulls between frames to see
// when the overlay picks up the new value.
class Counters : public DebugCounterSource {
public:
    std::int64_t bulls = 0;
    int CounterCount() const override { return 1; }
    std::string_view CounterName(int) const override { return "bulls"; }
    std::int64_t CounterValue(int) const override { return bulls; }
};

// Copies the frame into one tightly packed row-major list, so two frames can be compared with ==.
// It is empty when the read gives null, and a caller must rule that out, since two failed reads
// would compare equal.
std::vector<std::uint32_t> Pixels(const Renderer& renderer) {
    auto frame = renderer.ReadPixels();
    std::vector<std::uint32_t> out;
    if (frame == nullptr) {
        return out;
    }
    for (int y = 0; y < frame->h; ++y) {
        // The pitch counts bytes and may exceed the visible width, so the row is found with byte
        // arithmetic first and only then viewed as 32-bit pixels. Padding is never copied.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch);
        out.insert(out.end(), row, row + frame->w);
    }
    return out;
}

struct Overlay : ::testing::Test {
    // Members are built in declaration order, so the world has to stand before the engine that is
    // constructed from it.
    World world;
    Engine engine{world};
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(360, 640);
    Camera camera;
    SceneRenderer scene;
    Counters counters;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test dereferences a
        // null renderer.
        ASSERT_NE(renderer, nullptr);
        camera.SetScreenSize(360, 640);
        world.AddSystem<PhysicsSystem>();
        world.CreateNode("Field")->AddComponent<Square>();
        engine.Overlay().SetCounterSource(&counters);
    }
    // One drawn frame; the overlay's own draw calls.
    int Draw(bool withOverlay) {
        // A null overlay draws the scene alone, which gives the reference picture. The return
        // value then tells nothing about this frame, so callers use it only after Draw(true).
        scene.RenderFrame(*renderer, world, camera, Color::Black(),
                          withOverlay ? &engine.Overlay() : nullptr);
        return engine.Overlay().LastDrawCalls();
    }
    // Looks a cell up by its shown name. A missing cell gives a text that no test expects, so the
    // comparison fails with a readable message.
    std::string Cell(std::string_view name) {
        const DebugOverlay& o = engine.Overlay();
        for (int i = 0; i < o.CellCount(); ++i) {
            if (o.CellName(i) == name) {
                return std::string(o.CellValue(i));
            }
        }
        return "(none)";
    }
};

}  // namespace

TEST_F(Overlay, HiddenItDrawsNothingAndTheEngineRecordsNothing) {
    Draw(false);
    const auto bare = Pixels(*renderer);
    const int sceneDrawn = scene.LastDrawn();
    // Without this check, the pixel comparisons below could pass on two empty lists.
    ASSERT_FALSE(bare.empty());

    EXPECT_FALSE(engine.Overlay().Visible());
    engine.StepFrame();
    EXPECT_EQ(engine.Overlay().Stats().Count(), 0);
    // The hidden overlay is really handed to the renderer here, so this covers its own visibility
    // check and not just the null case.
    EXPECT_EQ(Draw(true), 0);
    EXPECT_EQ(Pixels(*renderer), bare);
    EXPECT_EQ(scene.LastDrawn(), sceneDrawn);

    engine.Overlay().Toggle();
    engine.StepFrame();
    EXPECT_GT(Draw(true), 0);
    const auto shown = Pixels(*renderer);
    EXPECT_NE(shown, bare);
    // The panel stays in its corner: the bottom half of the frame is untouched.
    const std::size_t half = shown.size() / 2;
    // The list is row-major, so its second half is the lower rows: 360 x 640 is 230400 pixels, and
    // index 115200 starts row 320.
    EXPECT_TRUE(std::equal(shown.begin() + static_cast<long>(half), shown.end(),
                           bare.begin() + static_cast<long>(half)));
    EXPECT_EQ(scene.LastDrawn(), sceneDrawn);  // the overlay is not part of the scene

    engine.Overlay().Toggle();
    EXPECT_EQ(Draw(true), 0);
    EXPECT_EQ(Pixels(*renderer), bare);
}

TEST_F(Overlay, ItShowsTheWorldsRealFigures) {
    Node* lane = world.CreateNode("Lane");
    lane->AddComponent<PhysicsWorld>();
    for (int i = 0; i < 3; ++i) {
        Node* bull = lane->AddChild("Bull" + std::to_string(i));
        bull->SetLocalPosition({0, 100.0f * static_cast<float>(i), 0});
        bull->AddComponent<Rigidbody>();
        bull->AddComponent<BoxCollider>()->SetSizeAndCenter({35, 40, 1}, {0, 0, 0});
    }
    // The wall has a collider but no Rigidbody, and still counts as a body: 3 + 1 = 4.
    lane->AddChild("Wall")->AddComponent<BoxCollider>()->SetSizeAndCenter({100, 20, 1}, {0, 500, 0});
    counters.bulls = 7;
    // Has to come before StepFrame: a hidden overlay records no frame, and the tick figure below
    // would have nothing to show.
    engine.Overlay().SetVisible(true);
    engine.StepFrame();
    // The caches are read before the overlay draws: the second frame counts the first one's labels,
    // and draws the same ones again.
    Draw(true);
    Draw(true);

    const DebugOverlay::Figures& f = engine.Overlay().LastFigures();
    std::size_t bodies = 0;
    // Sums the bodies straight from the physics spaces, so the overlay's figure is checked against
    // an independent count.
    for (PhysicsWorld* w : world.GetSystem<PhysicsSystem>()->Worlds()) {
        bodies += w->GetSpace().BodyCount();
    }
    EXPECT_EQ(bodies, 4u);  // three bulls and a wall
    EXPECT_EQ(f.bodies, bodies);
    EXPECT_EQ(f.drawables, scene.LastDrawn());
    EXPECT_EQ(f.drawables, 1);
    EXPECT_EQ(f.drawCalls, 1);  // the square's one fill
    EXPECT_EQ(f.ticks, 1);
    EXPECT_EQ(f.textures,
              renderer->Sprites().Count() + renderer->Texts().Count() + renderer->Images().Count());
    EXPECT_GT(f.textures, 0u);  // the overlay's own labels at least
    EXPECT_EQ(f.textureBytes, renderer->Sprites().Bytes() + renderer->Texts().Bytes());

    EXPECT_EQ(Cell("bulls"), "7");
    EXPECT_EQ(Cell("bodies"), "4");
    EXPECT_EQ(Cell("sprites"), "1");
    EXPECT_EQ(Cell("calls"), "1");
    EXPECT_EQ(Cell("ticks"), "1");
    // The expected text is built from the stats because this frame's time is not set by the test,
    // unlike the times recorded by hand in the next one.
    EXPECT_EQ(Cell("fps"), fmt::format("{:.0f}", engine.Overlay().Stats().FramesPerSecond()));
}

TEST_F(Overlay, TextsChangeAFewTimesASecondNotEveryFrame) {
    DebugOverlay& overlay = engine.Overlay();
    overlay.SetVisible(true);
    // Recording by hand gives exact times: 1 / 0.020 s = 50 frames a second.
    overlay.Stats().RecordFrame(0.020f, 1);
    Draw(true);
    EXPECT_EQ(Cell("fps"), "50");
    EXPECT_EQ(Cell("frame"), "20.0 ms");

    // The texts wait for a quarter of a second of frames: 24 of 10 ms, then one of 20 ms.
    counters.bulls = 3;
    // 24 x 0.010 = 0.24 s stays short of 0.25 s, and the last 0.020 s brings it to 0.26 s. The
    // average rate has already risen after the first short frame (2 frames in 0.030 s is about
    // 67), so a text still at 50 proves it was held back.
    for (int i = 0; i < 24; ++i) {
        overlay.Stats().RecordFrame(0.010f, 1);
        Draw(true);
        ASSERT_EQ(Cell("bulls"), "0") << i;
        ASSERT_EQ(Cell("fps"), "50") << i;
    }
    overlay.Stats().RecordFrame(0.020f, 2);
    Draw(true);
    EXPECT_EQ(Cell("bulls"), "3");
    // The tick text shows the latest frame's 2, not a sum or an average over the waiting frames.
    EXPECT_EQ(Cell("ticks"), "2");
    EXPECT_EQ(Cell("max"), "20.0 ms");
    EXPECT_EQ(overlay.LastFigures().counters[0], 3);

    // Shown anew, it starts from nothing.
    overlay.SetVisible(false);
    overlay.SetVisible(true);
    EXPECT_EQ(overlay.Stats().Count(), 0);
}

TEST(OverlayEngine, HeadlessFramesAreRecordedWithTheirTicksOnlyWhileShown) {
    World world;
    Engine engine(world);
    engine.RunHeadless({}, 5);
    EXPECT_EQ(engine.Overlay().Stats().Count(), 0);

    engine.Overlay().SetVisible(true);
    // Steps 30 frames more than the ring holds, so the count must stop at kFrames instead of
    // growing on.
    for (int i = 0; i < FrameStats::kFrames + 30; ++i) {
        engine.StepFrame();
    }
    const FrameStats& stats = engine.Overlay().Stats();
    EXPECT_EQ(stats.Count(), FrameStats::kFrames);
    EXPECT_EQ(stats.LastTicks(), 1);
    EXPECT_GT(stats.LatestFrameTime(), 0.0f);
    EXPECT_GT(stats.FramesPerSecond(), 0.0f);
}
