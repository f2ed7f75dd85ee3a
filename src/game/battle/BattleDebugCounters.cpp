#include "game/battle/BattleDebugCounters.h"

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"

namespace HornRush {

std::string_view BattleDebugCounters::CounterName(int index) const {
    return index == 0 ? "bulls" : "";
}

std::int64_t BattleDebugCounters::CounterValue(int index) const {
    return index == 0 ? LiveBulls() : 0;
}

int BattleDebugCounters::LiveBulls() {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr || manager->PlayerScript == nullptr) {
        return 0;
    }
    // Each side has one touch target inside every lane, so one side's targets reach all five.
    int bulls = 0;
    for (Platform::Node* target : manager->PlayerScript->listLanes) {
        if (const HR_LaneScript* lane = HR_PlayerScript::LaneOf(target)) {
            bulls += lane->LiveBullCount();
        }
    }
    return bulls;
}

}  // namespace HornRush
