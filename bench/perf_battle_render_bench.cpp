// One software-rendered 720 x 1280 frame of the real match scene in play, as the screenshot mode and
// a machine without a GPU draw it: the field, both sides' bands, the bulls in the five lanes
// (skeletons, weight badges, power-card effects) and the HUD; a minute into a match the built-in
// players play, and with every lane full (40 bulls). Goal: at most 8 ms a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "CrowdedLanes.h"
#include "app/GameApp.h"
#include "app/GameScenes.h"
#include "game/battle/HR_LaneScript.h"
#include "platform/app/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/World.h"

namespace {

void BM_SoftwareBattleFrame(benchmark::State& state) {
    Platform::Log::SetLevel("error");
    const auto cache = std::filesystem::temp_directory_path() / "hr-bench-perf-render";
    HornRush::App::CommandLine options;
    options.mode = HornRush::App::RunMode::Screenshot;
    options.scene = HornRush::App::GameScenes::kInGame;
    options.skipTutorial = true;
    options.vsPlayer = true;  // no versus screen: the count-down starts at once
    options.seed = 3;
    options.cacheDir = cache.string();
    HornRush::App::GameApp app(options);
    if (app.Prepare() != 0) {
        state.SkipWithError("the match scene did not load");
        return;
    }
    Platform::Engine& engine = app.Engine();
    Platform::World& world = app.World();
    const bool crowded = state.range(0) == 1;
    if (!crowded) {
        // A match as the built-in players play it, a minute in.
        for (int i = 0; i < 60 * 62; ++i) {
            engine.StepFrame();
        }
    } else {
        Bench::FillLanesWithPushingBulls(world, engine);
    }
    auto renderer = Platform::Renderer::CreateOffscreen(720, 1280);
    Platform::Camera camera = Platform::Camera::Main();
    camera.SetScreenSize(720, 1280);
    Platform::SceneRenderer scene;
    scene.RenderFrame(*renderer, world, camera);  // fills the caches, as any first frame does
    for (auto _ : state) {
        // The bulls move and animate between frames, as they do on screen.
        state.PauseTiming();
        engine.StepFrame();
        state.ResumeTiming();
        scene.RenderFrame(*renderer, world, camera);
    }
    state.counters["drawn"] = scene.LastDrawn();
    int bulls = 0;
    for (int lane = 1; lane <= 5; ++lane) {
        bulls += static_cast<int>(world.Find("Lane_" + std::to_string(lane))
                                      ->GetComponent<HornRush::HR_LaneScript>()
                                      ->LiveBulls()
                                      .size());
    }
    state.counters["bulls"] = bulls;
    state.SetLabel(crowded ? "every lane full" : "a played match, a minute in");
    std::filesystem::remove_all(cache);
}
BENCHMARK(BM_SoftwareBattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
