/*
 * Steps a particle simulation sixty times a second, first bare and then as a component on a scene
 * node, and compares particle counts, positions and pixels with values worked out beforehand. The
 * bare tests share one settings recipe and one stepping helper, and each of them reserves a pool
 * and calls Play before it steps. The fixture tests put a single still particle on a node and let
 * World::Step drive it, so gravity, drawing and hiding can be told apart. The colour test also
 * renders offscreen and reads the middle pixel back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/particles/ParticleSimulation.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/World.h"

namespace Platform {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A steady stream with easy numbers: 30 births a second times 1 s of life settles at 30 alive.
// With no spread the particles fly straight along y.
ParticleSettings Fountain() {
    ParticleSettings s;
    s.maxParticles = 100;
    s.rateOverTime = 30.0f;
    s.lifetime = 1.0f;
    s.startSpeed = 100.0f;
    s.spread = 0.0f;
    return s;
}

void RunFor(ParticleSimulation& sim, const ParticleSettings& s, float seconds, Vec2 gravity = {}) {
    // Rounds because 1/60 is not exact in a float: 0.5 s must give 30 steps, and plain truncation
    // could give 29.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) {
        sim.Simulate(s, kDt, gravity);
    }
}

TEST(ParticleSimulation, EmitsAtItsRateUpToThePoolAndStopsCleanly) {
    struct Case {
        int pool;
        float seconds;
        int alive;  // rate 30/s, life 1 s
    };
    // After 0.5 s, 30 * 0.5 = 15 are born and none has died. After 3 s just the last second's 30
    // remain, and a pool of 20 cuts that to 20.
    for (const Case& c : {Case{100, 0.5f, 15}, Case{100, 3.0f, 30}, Case{20, 3.0f, 20}}) {
        ParticleSettings s = Fountain();
        s.maxParticles = c.pool;
        ParticleSimulation sim;
        sim.Reserve(s.maxParticles);
        sim.Play();
        RunFor(sim, s, c.seconds);
        EXPECT_NEAR(sim.AliveCount(), c.alive, 1) << c.pool << " " << c.seconds;
        EXPECT_EQ(sim.Capacity(), c.pool);  // the pool never grows
    }
    ParticleSettings s = Fountain();
    ParticleSimulation sim;
    sim.Reserve(s.maxParticles);
    sim.Play();
    RunFor(sim, s, 1.0f);
    // Stop(false) ends the births but lets living particles finish, and 1.1 s outlasts their 1 s
    // life. Stop(true) below empties the pool at once.
    sim.Stop(false);
    EXPECT_FALSE(sim.IsEmitting());
    EXPECT_TRUE(sim.IsAlive());
    RunFor(sim, s, 1.1f);
    EXPECT_EQ(sim.AliveCount(), 0);
    sim.Play();
    RunFor(sim, s, 0.5f);
    sim.Stop(true);
    EXPECT_EQ(sim.AliveCount(), 0);
}

TEST(ParticleSimulation, BurstsFireOncePerCycleAndAOncePlayEndsByItself) {
    ParticleSettings s = Fountain();
    s.rateOverTime = 0.0f;
    s.lifetime = 0.1f;
    s.duration = 0.5f;
    s.bursts = {{0.0f, 5}, {0.25f, 2}};
    int emitted = 0;
    ParticleSimulation sim;
    sim.Reserve(s.maxParticles);
    sim.Play();
    // 110 steps are 1.83 s. Cycles start at 0, 0.5, 1.0 and 1.5 s, and the last late burst falls
    // at 1.75 s, so all four cycles fire 5 + 2.
    for (int i = 0; i < 110; ++i) {  // under two seconds: four cycles begun
        const int before = sim.AliveCount();
        sim.Simulate(s, kDt, {});
        // A rise in the count equals the births of that step as long as nothing dies in it. The
        // 0.1 s life is shorter than the 0.25 s between bursts, so deaths fall in steps of their
        // own, where max turns the drop into 0.
        emitted += std::max(sim.AliveCount() - before, 0);
    }
    EXPECT_EQ(emitted, 4 * 7);

    s.looping = false;
    ParticleSimulation once;
    once.Reserve(s.maxParticles);
    once.Play();
    // The burst at time 0 belongs to the very first step.
    once.Simulate(s, kDt, {});
    EXPECT_EQ(once.AliveCount(), 5);
    RunFor(once, s, 1.0f);
    EXPECT_FALSE(once.IsEmitting());
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.AliveCount(), 0);
}

TEST(ParticleSimulation, ParticlesFlyAtTheirSpeedAndFallWithGravity) {
    ParticleSettings s = Fountain();
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 1}};
    s.lifetime = 5.0f;
    for (float g : {0.0f, 1.0f}) {
        ParticleSimulation sim;
        sim.Reserve(4);
        sim.Play();
        RunFor(sim, s, 0.5f, {0.0f, -ParticleSimulation::kGravity * g});
        ASSERT_EQ(sim.AliveCount(), 1);
        // v * t - g * t * t / 2 with t = 0.5, so 0.25 is t squared. Without gravity that is 50
        // units.
        const float expected = 100.0f * 0.5f - 0.5f * ParticleSimulation::kGravity * g * 0.25f;
        EXPECT_NEAR(sim.At(0).position.y, expected, 5.0f) << g;  // semi-implicit Euler, close enough
        EXPECT_NEAR(sim.At(0).position.x, 0.0f, 1e-3f);
    }
}

// One particle without speed of its own, turning from red to blue over 1 s. Gravity is the one
// thing that moves it, and playOnAwake is off so that each test picks the moment of Play.
struct Effect : ::testing::Test {
    World world;
    Node* node = world.CreateNode("Fx");
    ParticleSystem* fx = nullptr;

    void SetUp() override {
        ParticleSettings s = Fountain();
        s.playOnAwake = false;
        s.looping = false;
        s.rateOverTime = 0.0f;
        s.bursts = {{0.0f, 1}};
        s.startSpeed = 0.0f;
        s.lifetime = 1.0f;
        s.startSize = 60.0f;
        s.startColor = Color(1, 0, 0);
        s.endColor = Color(0, 0, 1);
        s.gravityModifier = 0.5f;
        fx = node->AddComponent<ParticleSystem>();
        fx->SetSettings(s);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kDt);
        }
    }
};

TEST_F(Effect, GravityPullsDownTheScreenEvenOnAMirroredNode) {
    for (float mirror : {1.0f, -1.0f}) {
        node->SetLocalScale({mirror, mirror, 1});
        // Clears the particle of the round before, which would still be alive and make the count
        // 2.
        fx->Stop(true);
        fx->Play();
        Frames(10);
        ASSERT_EQ(fx->ParticleCount(), 1);
        // Particle positions are local to the node, so on the mirrored node a fall on the screen
        // is a rising local y. The check has to be made in world space.
        const float worldY = node->TransformPoint(Vec3(fx->Simulation().At(0).position)).y;
        EXPECT_LT(worldY, -1.0f) << mirror;
    }
}

TEST_F(Effect, AWorldThatIsNeverDrawnDoesNotMoveItsParticles) {
    fx->Play();
    Frames(10);
    ASSERT_EQ(fx->ParticleCount(), 1);
    const Vec2 drawnAt = fx->Simulation().At(0).position;
    world.SetDrawn(false);
    Frames(10);
    ASSERT_EQ(fx->ParticleCount(), 1);
    // Compared exactly, since even one simulated step would shift y. Once the world is drawn again
    // the same particle goes on falling.
    EXPECT_EQ(fx->Simulation().At(0).position.y, drawnAt.y);
    world.SetDrawn(true);
    Frames(10);
    EXPECT_LT(fx->Simulation().At(0).position.y, drawnAt.y);
}

TEST_F(Effect, DrawsItsColourOverLifeAndHidingClearsIt) {
    // Without gravity the particle stays on the pixel that is read.
    fx->SetGravityModifier(0.0f);
    auto renderer = Renderer::CreateOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    Camera camera;
    SceneRenderer scene;
    auto centre = [&] {
        scene.RenderFrame(*renderer, world, camera, Color::Black());
        // Pixel (360, 640) is the middle of 720 x 1280. The pitch counts bytes, so the row is
        // found through a byte pointer before the cast to whole pixels, and the mask drops the top
        // byte.
        auto frame = renderer->ReadPixels();
        const auto* row = static_cast<const std::uint8_t*>(frame->pixels) + 640 * frame->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[360] & 0xFFFFFFu;
    };
    fx->Play();
    Frames(1);
    EXPECT_EQ(centre(), 0xFF0000u);  // young: the start colour
    // Now 58 of the 60 frames of life are over. A straight blend leaves about 255 * 2 / 60 = 8 of
    // red and 246 of blue, well inside both bounds.
    Frames(57);
    const std::uint32_t old = centre();
    EXPECT_LT(old >> 16 & 0xFF, 0x20u);  // nearly the end colour
    EXPECT_GT(old & 0xFF, 0xD0u);
    Frames(5);
    EXPECT_EQ(centre(), 0x000000u);  // its life is over
    EXPECT_FALSE(fx->IsPlaying());

    fx->Play();
    Frames(2);
    fx->Hide();
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(fx->ParticleCount(), 0);
    // Show starts the effect again by itself because playOnAwake is now set. The test calls no
    // Play here, and the new burst needs one frame to appear.
    fx->Settings().playOnAwake = true;
    fx->Show();
    Frames(1);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(fx->ParticleCount(), 1);
}

}  // namespace
}  // namespace Platform
