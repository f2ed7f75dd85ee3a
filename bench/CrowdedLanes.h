#pragma once

// The benchmarks' crowded match: after the count-down, every lane gets four bulls a side (or as
// many as asked) pushing into each other, with the clock held so the match never ends.
// Header-only: each benchmark program includes it.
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
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace Bench {

inline void FillLanesWithPushingBulls(Platform::World& world, Platform::Engine& engine, int perSide = 4) {
    for (int i = 0; i < 60 * 5; ++i) {
        engine.StepFrame();
    }
    HornRush::HR_InGameManager::Instance()->iTimerValues = 1000000;
    for (int lane = 1; lane <= 5; ++lane) {
        auto* script = world.Find("Lane_" + std::to_string(lane))->GetComponent<HornRush::HR_LaneScript>();
        for (int k = 0; k < perSide; ++k) {
            const std::string card = "CDID_" + std::to_string(1 + (k + lane) % 5);
            script->AddBullInLane(HornRush::CardManager::GetCardById(card), true);
            script->AddBullInLane(HornRush::CardManager::GetCardById(card), false);
            for (int f = 0; f < 40; ++f) {
                engine.StepFrame();
            }
        }
    }
}

// A two-player match scene with its lanes crowded, in its own world and throwaway cache folder.
class CrowdedMatch {
public:
    explicit CrowdedMatch(int perSide = 4)
        : cache_(std::filesystem::temp_directory_path() / "hr-bench-battle"), engine_(world_) {
        Platform::Files::SetCacheDir(cache_);
        Platform::AudioEngine::Instance().UseSilent();
        Platform::AddStandardSystems(world_);
        world_.SetDrawn(false);  // headless frames; a benchmark that draws says so
        engine_.UseSeed(1);
        HornRush::InGameScene::Register();
        HornRush::PlayerProfile::SetisTutorailMode(false);
        HornRush::PlayerProfile::isAIMode = false;
        HornRush::PlayerProfile::round_type = "vs_player";
        world_.LoadSceneNow(HornRush::InGameScene::kName);
        FillLanesWithPushingBulls(world_, engine_, perSide);
    }
    ~CrowdedMatch() {
        std::error_code ignored;
        std::filesystem::remove_all(cache_, ignored);
    }
    CrowdedMatch(const CrowdedMatch&) = delete;
    CrowdedMatch& operator=(const CrowdedMatch&) = delete;

    Platform::World& World() { return world_; }
    Platform::Engine& Engine() { return engine_; }

private:
    std::filesystem::path cache_;
    Platform::World world_;
    Platform::Engine engine_;
};

}  // namespace Bench
