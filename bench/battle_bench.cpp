#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/battle/CardManager.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/InGameScene.h"
#include "game/shell/PlayerProfile.h"
#include "platform/app/Engine.h"
#include "platform/app/StandardSystems.h"
#include "platform/audio/AudioEngine.h"
#include "platform/files/Files.h"
#include "platform/scene/World.h"

namespace {

// One frame of a crowded match: eight bulls per lane, four a side, pressed together.
void BM_CrowdedMatchFrame(benchmark::State& state) {
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "hr-bench-battle";
    Platform::Files::SetCacheDir(cache);
    Platform::AudioEngine::Instance().UseSilent();
    Platform::World world;
    Platform::AddStandardSystems(world);
    Platform::Engine engine(world);
    engine.UseSeed(1);
    HornRush::InGameScene::Register();
    HornRush::PlayerProfile::SetisTutorailMode(false);
    HornRush::PlayerProfile::isAIMode = false;
    HornRush::PlayerProfile::round_type = "vs_player";
    world.LoadSceneNow(HornRush::InGameScene::kName);
    for (int i = 0; i < 60 * 5; ++i) {
        engine.StepFrame();
    }
    HornRush::HR_InGameManager* manager = HornRush::HR_InGameManager::Instance();
    manager->iTimerValues = 1000000;
    for (int lane = 1; lane <= 5; ++lane) {
        auto* script = world.Find("Lane_" + std::to_string(lane))->GetComponent<HornRush::HR_LaneScript>();
        for (int k = 0; k < 4; ++k) {
            const std::string card = "CDID_" + std::to_string(1 + (k + lane) % 5);
            script->AddBullInLane(HornRush::CardManager::GetCardById(card), true);
            script->AddBullInLane(HornRush::CardManager::GetCardById(card), false);
            for (int f = 0; f < 40; ++f) {
                engine.StepFrame();
            }
        }
    }
    for (auto _ : state) {
        engine.StepFrame();
    }
    state.counters["bulls"] = 40;
    std::filesystem::remove_all(cache);
}
BENCHMARK(BM_CrowdedMatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
