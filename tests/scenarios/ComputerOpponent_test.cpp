// The computer's play of the red side on the real match scene.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "BattleScenario.h"
#include "game/battle/CardManager.h"
#include "game/battle/HR_ComputerOpponent.h"

namespace {

using HornRush::HR_ComputerOpponent;
using HornRush::HR_SlotScript;
using Scenario::BattleScenario;

class ComputerOpponentTest : public BattleScenario {
protected:
    // A card selected on red through its own tap handler, as the turn does.
    HR_SlotScript* SelectRed(const char* cardId) {
        HR_SlotScript* slot = Slot(*red, 0);
        slot->SetSlot(HornRush::CardManager::GetCardById(cardId));
        GiveMana(*red, 10.0f);
        HornRush::HR_CardPlayInput::For(*red).SlotCardOnTap(slot->GetNode());
        return red->selectedCrad;
    }
    Platform::Node* RedTarget(int laneId) { return red->listLanes.at(static_cast<std::size_t>(laneId - 1)); }

    // Lane ids chosen over many turns' lane choices.
    std::map<int, int> Choices(int turns) {
        std::map<int, int> counts;
        for (int i = 0; i < turns; ++i) {
            Platform::Node* target = HR_ComputerOpponent::ChooseLane(*red);
            ++counts[HornRush::HR_PlayerScript::LaneOf(target)->iLaneId];
        }
        return counts;
    }

    void ExpectRedStartPlacesFree() {
        for (int id = 1; id <= 5; ++id) {
            ASSERT_TRUE(Lane(id)->IsStartPlaceEmpty(false, false)) << "lane " << id;
        }
    }
};

TEST_F(ComputerOpponentTest, PlaysItsCardsThroughTheTapHandlersAndKeepsPlaying) {
    ASSERT_TRUE(red->isAI);
    // Nobody plays blue here, so every bull ever spawned is the computer's.
    const auto spawned = [&] {
        std::size_t n = 0;
        for (int id = 1; id <= 5; ++id) {
            n += Lane(id)->listOfBullInLane.size();
        }
        return n;
    };
    EXPECT_TRUE(h.Until([&] { return spawned() > 0; }, 20.0)) << "the computer never played";

    // Without mana a turn places nothing but still schedules the next one.
    red->fManaFillStopeBy = 1e6f;
    GiveMana(*red, 0.0f);
    const std::size_t before = spawned();
    h.Seconds(10.0);
    EXPECT_EQ(spawned(), before);
    red->fManaFillStopeBy = 0.0f;
    EXPECT_TRUE(h.Until([&] { return spawned() > before; }, 20.0)) << "the turns stopped";
}

TEST_F(ComputerOpponentTest, APowerCardGoesToTheLaneWhereRedPushesHardest) {
    QuietComputer();
    ASSERT_NE(SelectRed("CDID_6"), nullptr);
    Lane(2)->iRedTeamWeight = 40;
    Lane(4)->iRedTeamWeight = 90;
    EXPECT_EQ(HR_ComputerOpponent::ChooseLane(*red), RedTarget(4));

    // With no red contact chain anywhere it goes where a bull card would, never nowhere.
    Lane(2)->iRedTeamWeight = 0;
    Lane(4)->iRedTeamWeight = 0;
    manager->isLockLane = true;
    EXPECT_EQ(HR_ComputerOpponent::ChooseLane(*red), RedTarget(3));
}

TEST_F(ComputerOpponentTest, TheLaneLockSendsEveryBullCardToTheThirdLane) {
    QuietComputer();
    ExpectRedStartPlacesFree();
    ASSERT_NE(SelectRed("CDID_1"), nullptr);
    manager->isLockLane = true;
    HornRush::PlayerProfile::goPlayerLastLane = Lane(5)->GetNode();
    const auto counts = Choices(50);
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.count(3) ? counts.at(3) : 0, 50);
}

TEST_F(ComputerOpponentTest, AJammedStartPlaceSendsTheBullToTheFirstFreeLane) {
    QuietComputer();
    ExpectRedStartPlacesFree();
    ASSERT_NE(SelectRed("CDID_1"), nullptr);
    manager->isLockLane = true;                                                   // the turn wants lane 3 ...
    Lane(3)->AddBullInLane(HornRush::CardManager::GetCardById("CDID_5"), false);  // ... which is jammed
    ASSERT_FALSE(Lane(3)->IsStartPlaceEmpty(false, false));
    EXPECT_EQ(HR_ComputerOpponent::ChooseLane(*red), RedTarget(1));
}

TEST_F(ComputerOpponentTest, MostTurnsFollowThePlayersLastLaneTheRestAvoidTheLastLane) {
    QuietComputer();
    ExpectRedStartPlacesFree();
    ASSERT_NE(SelectRed("CDID_1"), nullptr);
    constexpr int kTurns = 1400;

    // Before the player has played, the random draw never picks the last lane.
    const auto unfollowed = Choices(kTurns);
    EXPECT_EQ(unfollowed.count(5), 0u);
    for (int id = 1; id <= 4; ++id) {
        EXPECT_GT(unfollowed.count(id) ? unfollowed.at(id) : 0, kTurns / 4 - 120) << "lane " << id;
    }

    // Once the player has played lane 5, about six turns in seven go there.
    HornRush::PlayerProfile::goPlayerLastLane = Lane(5)->GetNode();
    const auto followed = Choices(kTurns);
    const int toLast = followed.count(5) ? followed.at(5) : 0;
    EXPECT_NEAR(toLast, kTurns * 6 / 7, 60);
}

TEST_F(ComputerOpponentTest, ThePauseBetweenTurnsShortensAsItsHealthFalls) {
    struct Case {
        bool tutorial;
        float health;  // fraction of the maximum
        float shortest;
        float longest;
    };
    const std::vector<Case> cases = {
        {false, 1.0f, 1.1f, 6.5f},
        {false, 0.5f, 1.1f, 4.0f},
        {false, 0.2f, 1.1f, 2.5f},
        {true, 0.2f, 2.0f, 6.0f},  // the tutorial's computer ignores its health
    };
    for (const Case& c : cases) {
        HornRush::PlayerProfile::SetisTutorailMode(c.tutorial);
        red->fCurrentHeath = red->fMaxHeath * c.health;
        float lo = 100.0f;
        float hi = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            const float pause = HR_ComputerOpponent::NextTurnDelay(*red);
            lo = std::min(lo, pause);
            hi = std::max(hi, pause);
        }
        EXPECT_GE(lo, c.shortest) << "health " << c.health;
        EXPECT_LT(lo, c.shortest + 0.1f) << "health " << c.health;
        EXPECT_LE(hi, c.longest + 1e-4f) << "health " << c.health;
        EXPECT_GT(hi, c.longest - 0.1f) << "health " << c.health;
    }
    HornRush::PlayerProfile::SetisTutorailMode(false);
}

}  // namespace
