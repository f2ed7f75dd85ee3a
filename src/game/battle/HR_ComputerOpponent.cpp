#include "game/battle/HR_ComputerOpponent.h"

#include <cstddef>
#include <vector>

#include "framework/util/Util.h"
#include "game/battle/HR_CardPlayInput.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/battle/MatchRandom.h"
#include "game/shell/PlayerProfile.h"
#include "platform/scene/Node.h"

namespace HornRush {

namespace {

// Seconds between the computer's turns: in the tutorial a leisurely 2–6 s; in a match from 1.1 s
// up to a bound that shrinks with its own health (6.5 s at full health, 1.5 s near none), so a
// losing computer plays faster.
constexpr float kTutorialTurnMin = 2.0f;
constexpr float kTutorialTurnMax = 6.0f;
constexpr float kTurnMin = 1.1f;
constexpr float kTurnPerHealth = 5.0f;
constexpr float kTurnMaxAtNoHealth = 1.5f;

HR_SlotScript* FirstPowerCardSlot(const HR_PlayerScript& side) {
    for (HR_SlotScript* slot : side.listSlots) {
        if (slot != nullptr && slot->card && slot->card->IsPowerCard()) {
            return slot;
        }
    }
    return nullptr;
}

// The side's own touch target on the lane that holds `node`.
Platform::Node* OwnTargetOnLaneOf(const HR_PlayerScript& side, Platform::Node* node) {
    const HR_LaneScript* lane = HR_PlayerScript::LaneOf(node);
    if (lane == nullptr) {
        return nullptr;
    }
    for (Platform::Node* target : side.listLanes) {
        if (side.LaneOfTarget(target) == lane) {
            return target;
        }
    }
    return nullptr;
}

bool StartPlaceFree(const HR_PlayerScript& side, Platform::Node* target) {
    HR_LaneScript* lane = side.LaneOfTarget(target);
    // Testing with feedback also moves the lane's next smart push, as a placement attempt does.
    return lane != nullptr && lane->IsStartPlaceEmpty(side.isBlueTeam, true);
}

}  // namespace

void HR_ComputerOpponent::StartTurns(HR_PlayerScript& side, float delay) {
    side.StartRoutine(PlayAITurn(side, delay));
}

Platform::Node* HR_ComputerOpponent::ChooseLane(HR_PlayerScript& side) {
    Platform::Node* drawn = DrawLane(side);
    const HR_SlotScript* selected = side.selectedCrad;
    if (drawn == nullptr || (selected != nullptr && selected->card && selected->card->IsPowerCard())) {
        return drawn;
    }
    return FreeTargetFrom(side, drawn);
}

Platform::Node* HR_ComputerOpponent::DrawLane(HR_PlayerScript& side) {
    const std::vector<Platform::Node*>& lanes = side.listLanes;
    if (lanes.empty()) {
        return nullptr;
    }
    // A power card goes where the side's own chain pushes hardest.
    if (side.selectedCrad != nullptr && side.selectedCrad->card && side.selectedCrad->card->IsPowerCard()) {
        Platform::Node* best = nullptr;
        std::int32_t bestWeight = 0;
        for (Platform::Node* target : lanes) {
            const HR_LaneScript* lane = side.LaneOfTarget(target);
            if (lane != nullptr && lane->CanPlacePowerCarOnThatLaneForAI() &&
                lane->iRedTeamWeight > bestWeight) {
                best = target;
                bestWeight = lane->iRedTeamWeight;
            }
        }
        if (best != nullptr) {
            return best;
        }
    }

    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager != nullptr && manager->isLockLane && lanes.size() > 2) {
        return lanes[2];
    }
    auto& random = MatchRandom::Computer();
    const int r = random.Range(0, 999);
    Platform::Node* followed =
        r % 7 != 0 ? OwnTargetOnLaneOf(side, PlayerProfile::goPlayerLastLane.Get()) : nullptr;
    if (followed != nullptr) {
        return followed;
    }
    // The last lane is never drawn: it is reached only by following the player, by a power card
    // or as the fallback of FreeTargetFrom.
    const int drawable = std::max(1, static_cast<int>(lanes.size()) - 1);
    return lanes[static_cast<std::size_t>(random.Range(0, drawable))];
}

Platform::Node* HR_ComputerOpponent::FreeTargetFrom(HR_PlayerScript& side, Platform::Node* chosen) {
    if (!StartPlaceFree(side, chosen)) {
        for (Platform::Node* target : side.listLanes) {
            if (StartPlaceFree(side, target)) {
                return target;
            }
        }
    }
    return chosen;
}

float HR_ComputerOpponent::NextTurnDelay(const HR_PlayerScript& side) {
    auto& random = MatchRandom::Computer();
    if (PlayerProfile::isTutorailMode()) {
        return random.Range(kTutorialTurnMin, kTutorialTurnMax);
    }
    const float health = side.fMaxHeath > 0.0f ? side.fCurrentHeath / side.fMaxHeath : 0.0f;
    return random.Range(kTurnMin, health * kTurnPerHealth + kTurnMaxAtNoHealth);
}

Platform::Routine HR_ComputerOpponent::PlayAITurn(HR_PlayerScript& side, float delay) {
    co_await Platform::WaitForSeconds{delay};
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (!side.isDeplayCard || side.isBlueTeam || (manager != nullptr && manager->isGameOver)) {
        co_return;  // the loop rests until something starts it again
    }
    if (PlayerProfile::isTutorailMode()) {
        PlayerProfile::goPlayerLastLane = nullptr;
    }

    // The card: the power card when it is affordable, else the first affordable one in a random
    // order of the slots, else none. Taps select only what the side can pay for.
    HR_CardPlayInput& input = HR_CardPlayInput::For(side);
    side.selectedCrad = nullptr;
    for (HR_SlotScript* slot : Orlo::Util::Shuffle(side.listSlots, MatchRandom::Computer())) {
        HR_SlotScript* power = FirstPowerCardSlot(side);
        if (power != nullptr) {
            input.SlotCardOnTap(power->GetNode());
        }
        if (power == nullptr || side.selectedCrad != power) {
            if (slot != nullptr) {
                input.SlotCardOnTap(slot->GetNode());
            }
        }
        if (side.selectedCrad != nullptr) {
            break;
        }
    }

    co_await Platform::WaitForSeconds{kThinkSeconds};

    // With nothing selected the tap places nothing; the turn still comes round again. The lane
    // drawn is tested (and turned away from when jammed) as the play is applied.
    if (Platform::Node* target = DrawLane(side)) {
        input.LaneOnTap(target);
    }
    StartTurns(side, NextTurnDelay(side));
}

}  // namespace HornRush
