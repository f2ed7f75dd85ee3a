#pragma once

// The benchmarks' crowded match: after the count-down, every lane gets four bulls a side pushing
// into each other, with the clock held so the match never ends. Header-only: each benchmark
// program includes it.
#include <string>

#include "game/battle/CardManager.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace Bench {

inline void FillLanesWithPushingBulls(Platform::World& world, Platform::Engine& engine) {
    for (int i = 0; i < 60 * 5; ++i) {
        engine.StepFrame();
    }
    HornRush::HR_InGameManager::Instance()->iTimerValues = 1000000;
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
}

}  // namespace Bench
