#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameApp.h"
#include "app/GameScenes.h"
#include "game/battle/HR_BullScript.h"
#include "game/battle/HR_CardPlayInput.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/shell/PlayerProfile.h"
#include "platform/scene/Node.h"
#include "support/Harness.h"

namespace Scenario {

// A match against the computer, past the tutorial, loaded straight into its running phase: the
// count-down is over and both sides fill mana. Tests reach the widgets through the harness' fingers.
class BattleScenario : public ::testing::Test {
protected:
    explicit BattleScenario(bool vsPlayer = false, std::uint64_t seed = 7) : vsPlayer_(vsPlayer), h(seed) {}

    void SetUp() override {
        HornRush::App::GameScenes::RegisterAll();
        HornRush::PlayerProfile::SetisTutorailMode(false);
        HornRush::PlayerProfile::SetiTutorailIndex(2);
        HornRush::PlayerProfile::goPlayerLastLane = nullptr;
        HornRush::App::GameApp::ApplyRoundState(vsPlayer_);
        ASSERT_TRUE(h.Load(HornRush::App::GameScenes::kInGame));
        manager = HornRush::HR_InGameManager::Instance();
        ASSERT_NE(manager, nullptr);
        blue = manager->PlayerScript;
        red = manager->OpponentScript;
        ASSERT_TRUE(h.Until([&] { return blue->isUpdateUI; }, 20.0)) << "the count-down never ended";
        // Lane targets grow 2 s after the count-down against the computer; let that settle.
        h.Seconds(2.5);
    }

    // The computer stops after its current turn, so that the lanes stay as the test leaves them.
    void QuietComputer() {
        red->isDeplayCard = false;
        h.Seconds(7.0);
    }

    void GiveMana(HornRush::HR_PlayerScript& side, float mana) {
        side.fCurrentFillMana = mana * side.fOneManaFullTime;
        side.UpdateManaBar();
    }

    HornRush::HR_SlotScript* Slot(HornRush::HR_PlayerScript& side, int index) {
        return side.listSlots.at(static_cast<std::size_t>(index));
    }
    // The hand slot showing the cheapest / dearest bull card of the side.
    HornRush::HR_SlotScript* BullSlot(HornRush::HR_PlayerScript& side, bool cheapest) {
        HornRush::HR_SlotScript* best = nullptr;
        for (auto* slot : side.listSlots) {
            if (!slot->card || slot->card->IsPowerCard() || !slot->m_Card->ActiveSelf()) {
                continue;
            }
            if (best == nullptr || (cheapest ? slot->fRequredMana < best->fRequredMana
                                             : slot->fRequredMana > best->fRequredMana)) {
                best = slot;
            }
        }
        return best;
    }

    HornRush::HR_LaneScript* Lane(int id) {
        return HornRush::HR_PlayerScript::LaneOf(blue->listLanes.at(static_cast<std::size_t>(id - 1)));
    }
    int BullsOf(const HornRush::HR_LaneScript& lane, bool isBlue) {
        int n = 0;
        for (const auto& bull : lane.listOfBullInLane) {
            if (bull.Get() != nullptr && bull->isBlueTeam == isBlue) {
                ++n;
            }
        }
        return n;
    }
    int AllBulls(bool isBlue) {
        int n = 0;
        for (int id = 1; id <= 5; ++id) {
            n += BullsOf(*Lane(id), isBlue);
        }
        return n;
    }

    static bool FaceShown(const HornRush::HR_SlotScript* slot) { return slot->m_Card->ActiveSelf(); }

    Platform::Vec2 PointOf(const HornRush::HR_SlotScript* slot) { return h.ScreenPointOf(*slot->GetNode()); }
    Platform::Vec2 PointOf(const std::string& name) { return h.ScreenPointOf(h.Require(name)); }

    bool vsPlayer_;
    TestSupport::Harness h;
    HornRush::HR_InGameManager* manager = nullptr;
    HornRush::HR_PlayerScript* blue = nullptr;
    HornRush::HR_PlayerScript* red = nullptr;
};

}  // namespace Scenario
