/*
 * Checks the debug panel against a running match in three ways. The first test steps the match
 * itself, draws offscreen and compares the panel's figures with counts taken from the world's
 * components. The second lets the engine play real frames in a window and toggles the panel with
 * F3 events. The third, built only with HR_GAME_EXECUTABLE defined, runs the game program twice
 * and compares the pictures. In the first two a counter source is attached before a frame is
 * drawn, and the figures are read only after it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "MatchScenario.h"
#include "game/battle/BattleDebugCounters.h"
#include "game/battle/HR_BullScript.h"
#include "platform/app/DebugOverlay.h"
#include "platform/app/WindowPresenter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SdlHandles.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

using Scenario::Match;
using Scenario::Mode;

namespace {

// Bodies as the components see them: one per rigid body, one per collider without one.
std::size_t BodiesOfComponents(const Platform::World& world) {
    std::size_t bodies = world.FindComponents<Platform::Rigidbody>().size();
    for (const Platform::BoxCollider* box : world.FindComponents<Platform::BoxCollider>()) {
        // A box on a node with a Rigidbody belongs to that body, already counted above. Three
        // rigid bodies with a box each and two boxes without one give 3 + 2 = 5.
        if (box->GetNode()->GetComponent<Platform::Rigidbody>() == nullptr) {
            ++bodies;
        }
    }
    return bodies;
}

// Bulls in both teams' colours across the lanes, so the lanes fill and meet.
void Crowd(Match& m) {
    for (int lane = 1; lane <= 5; ++lane) {
        for (int k = 0; k < 2; ++k) {
            // The modulo keeps the card ids within CDID_1 to CDID_5: lane 5 with k = 0 gives 5 % 5
            // + 1 = 1. The second team's step of 2 * k gives it a different card in the second
            // round.
            Match::Spawn(m.Lane(lane), "CDID_" + std::to_string((lane + k) % 5 + 1), true);
            Match::Spawn(m.Lane(lane), "CDID_" + std::to_string((lane + 2 * k) % 5 + 1), false);
            m.H().Seconds(0.6);
        }
    }
}

}  // namespace

// The overlay's bulls and bodies are the match's, while bulls come and go.
TEST(DebugOverlay, BullsAndBodiesAgreeWithTheMatch) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    HornRush::BattleDebugCounters counters;
    Platform::DebugOverlay& overlay = m.H().Engine().Overlay();
    overlay.SetCounterSource(&counters);
    overlay.SetVisible(true);
    auto renderer = Platform::Renderer::CreateOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    Platform::SceneRenderer scene;

    Crowd(m);
    int sawBulls = 0;
    for (int check = 0; check < 6; ++check) {
        m.H().Seconds(1.5);
        // No time is stepped between this draw and the counts below, so the figures and the
        // components describe the same moment.
        scene.RenderFrame(*renderer, m.H().World(), Platform::Camera::Main(),
                          Platform::SceneRenderer::kClearColor, &overlay);
        const auto& f = overlay.LastFigures();
        const auto bulls = m.H().World().FindComponents<HR_BullScript>().size();
        ASSERT_EQ(f.counterCount, 1);
        EXPECT_EQ(f.counters[0], static_cast<std::int64_t>(bulls)) << "check " << check;
        EXPECT_EQ(f.bodies, BodiesOfComponents(m.H().World())) << "check " << check;
        EXPECT_EQ(f.drawables, scene.LastDrawn());
        sawBulls = std::max(sawBulls, static_cast<int>(bulls));
    }
    // The largest of the six counts is used, because bulls leave the field too and a single check
    // may find few.
    EXPECT_GE(sawBulls, 8);  // a crowded field, not an empty one
    // By now 10 * 0.6 s in Crowd and 6 * 1.5 s in the loop have been stepped with the panel
    // visible; the count must stand at the history's size, kFrames.
    EXPECT_EQ(overlay.Stats().Count(), Platform::FrameStats::kFrames);
    if (const char* dir = std::getenv("HR_SCENARIO_PNG_DIR"); dir != nullptr && *dir != '\0') {
        std::filesystem::create_directories(dir);
        Platform::Screenshot::RenderWorld(
            m.H().World(), std::filesystem::path(dir) / "debug_overlay_crowd.png",
            Platform::Screenshot::kWidth, Platform::Screenshot::kHeight, nullptr, &overlay);
    }
}

// In a window: F3 from the event queue shows it over the running match, frames are recorded at
// their real length with the ticks they stepped, and a second F3 hides it.
TEST(DebugOverlay, F3InAWindowShowsTheRunningFrames) {
    // SDL reads this when its video starts, so it has to be set before the window is opened; the
    // dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Match m(Mode::VsBot);
    ASSERT_TRUE(m.UntilPlaying());
    auto presenter = Platform::WindowPresenter::Open({"test", 720, 1280, false, true});
    if (presenter == nullptr) {
        GTEST_SKIP() << "no window possible on this machine";
    }
    Crowd(m);
    Platform::Engine& engine = m.H().Engine();
    HornRush::BattleDebugCounters counters;
    engine.Overlay().SetCounterSource(&counters);
    presenter->AttachOverlay(engine.Overlay());

    SDL_Event f3{};
    f3.type = SDL_KEYDOWN;
    f3.key.keysym.sym = SDLK_F3;
    // SDL copies the event into its queue, so the same f3 can be pushed again for the second
    // press.
    SDL_PushEvent(&f3);
    constexpr int kPlayFrames = 40;
    for (int i = 0; i < kPlayFrames; ++i) {
        ASSERT_TRUE(engine.PlayFrame(*presenter));
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    const Platform::DebugOverlay& overlay = engine.Overlay();
    ASSERT_TRUE(overlay.Visible());
    // Exactly the 40 played frames: the time stepped in Crowd, while the panel was hidden, must
    // not be in the count, and the frame that handles F3 must be.
    EXPECT_EQ(overlay.Stats().Count(), kPlayFrames);
    // Each drawn frame lasted its real time, at least the sleep between them, and stepped the
    // whole 1/60 s frames that time held.
    EXPECT_GE(overlay.Stats().FrameTime(kPlayFrames - 1), 0.015f);
    // Zero is a valid result: a frame of 16 ms is shorter than a step of 1/60 s (about 16.7 ms),
    // so it may hold no whole step.
    EXPECT_GE(overlay.Stats().LastTicks(), 0);
    EXPECT_LE(overlay.Stats().LastTicks(), Platform::Engine::kMaxFramesPerAdvance);
    EXPECT_GT(overlay.LastDrawCalls(), 0);
    EXPECT_EQ(overlay.LastFigures().counters[0],
              static_cast<std::int64_t>(m.H().World().FindComponents<HR_BullScript>().size()));
    if (const char* dir = std::getenv("HR_SCENARIO_PNG_DIR"); dir != nullptr && *dir != '\0') {
        std::filesystem::create_directories(dir);
        presenter->GetRenderer().SavePng(std::filesystem::path(dir) / "debug_overlay_window.png");
    }

    SDL_PushEvent(&f3);
    ASSERT_TRUE(engine.PlayFrame(*presenter));
    EXPECT_FALSE(overlay.Visible());
    EXPECT_EQ(overlay.LastDrawCalls(), 0);
}

#ifdef HR_GAME_EXECUTABLE
// --debug-overlay puts the panel into a screenshot and changes nothing else in it.
TEST(DebugOverlay, TheFlagShowsItInAScreenshot) {
    TestSupport::TempDir dir;
    const auto shot = [&](const std::string& name, bool overlay) {
        // The name gives each run its own picture and its own cache folder, so the second run does
        // not start from a profile the first one left. With the same seed and the same delay, the
        // flag is the only other difference.
        const std::filesystem::path file = dir.Path() / (name + ".png");
        std::vector<std::string> args = {HR_GAME_EXECUTABLE, "--screenshot",
                                         file.string(),      "--scene",
                                         "HR_InGame",        "--skip-tutorial",
                                         "--after",          "2",
                                         "--seed",           "4",
                                         "--cache-dir",      (dir.Path() / name).string()};
        if (overlay) {
            args.emplace_back("--debug-overlay");
        }
        TestSupport::ChildProcess game(args);
        // An EXPECT, since gtest's ASSERT macros cannot be used in a lambda that returns a value;
        // a picture that is missing or unreadable loads as null and stops the test at the checks
        // below.
        EXPECT_EQ(game.AwaitExit(60000), 0) << game.Errors();
        return Platform::SurfacePtr(IMG_Load(file.string().c_str()));
    };
    const Platform::SurfacePtr plain = shot("plain", false);
    const Platform::SurfacePtr shown = shot("shown", true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(plain->h, shown->h);
    ASSERT_EQ(plain->pitch, shown->pitch);
    // Copies the bytes of rows from (included) to to (excluded), whole pitch and all, which is why
    // height and pitch must match first. Rows 100 to 399 are left out of both comparisons.
    const auto rows = [](const SDL_Surface& s, int from, int to) {
        const auto* bytes = static_cast<const std::uint8_t*>(s.pixels);
        return std::string(reinterpret_cast<const char*>(bytes + from * s.pitch),
                           static_cast<std::size_t>((to - from) * s.pitch));
    };
    EXPECT_NE(rows(*plain, 0, 100), rows(*shown, 0, 100));                // the panel, top left
    EXPECT_EQ(rows(*plain, 400, plain->h), rows(*shown, 400, shown->h));  // the field and the hand
}
#endif
