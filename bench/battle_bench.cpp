#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CrowdedLanes.h"
#include "game/battle/InGameScene.h"
#include "game/shell/PlayerProfile.h"
#include "platform/app/Engine.h"
#include "platform/app/StandardSystems.h"
#include "platform/audio/AudioEngine.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace {

// A crowded match: eight bulls per lane, four a side, pressed together.
class CrowdedMatch {
public:
    CrowdedMatch() : cache_(std::filesystem::temp_directory_path() / "hr-bench-battle"), engine_(world_) {
        Platform::Files::SetCacheDir(cache_);
        Platform::AudioEngine::Instance().UseSilent();
        Platform::AddStandardSystems(world_);
        engine_.UseSeed(1);
        HornRush::InGameScene::Register();
        HornRush::PlayerProfile::SetisTutorailMode(false);
        HornRush::PlayerProfile::isAIMode = false;
        HornRush::PlayerProfile::round_type = "vs_player";
        world_.LoadSceneNow(HornRush::InGameScene::kName);
        Bench::FillLanesWithPushingBulls(world_, engine_);
    }
    ~CrowdedMatch() {
        std::error_code ignored;
        std::filesystem::remove_all(cache_, ignored);
    }
    CrowdedMatch(const CrowdedMatch&) = delete;
    CrowdedMatch& operator=(const CrowdedMatch&) = delete;

    Platform::Engine& Engine() { return engine_; }

private:
    std::filesystem::path cache_;
    Platform::World world_;
    Platform::Engine engine_;
};

// One frame of the crowded match.
void BM_CrowdedMatchFrame(benchmark::State& state) {
    CrowdedMatch match;
    for (auto _ : state) {
        match.Engine().StepFrame();
    }
    state.counters["bulls"] = 40;
}
BENCHMARK(BM_CrowdedMatchFrame)->Unit(benchmark::kMicrosecond);

// What a dragged card asks each time the finger moves: the touch target under the finger, here
// over the middle lane of the crowded match.
void BM_TouchTargetUnderAFinger(benchmark::State& state) {
    CrowdedMatch match;
    const Platform::Vec2 screen = Platform::Camera::Main().WorldToScreen({0.0f, -200.0f});
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::Input::Instance().Raycast(screen));
    }
}
BENCHMARK(BM_TouchTargetUnderAFinger)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
