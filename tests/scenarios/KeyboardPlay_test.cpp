// Card play by keyboard alone: every key goes in as the window hands it over (an SDL key event into
// the input module), and the match answers as it answers taps.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "KeyScenario.h"
#include "MatchScenario.h"
#include "app/GameScenes.h"
#include "game/battle/CardManager.h"
#include "game/battle/HR_DeviceCardPlay.h"
#include "game/battle/HR_DragDropHandScript.h"
#include "game/battle/HR_InGameTutorial.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/input/TouchCollider.h"
#include "platform/ui/ButtonFocus.h"

namespace {

using HornRush::HR_MatchCommands;
using HornRush::HR_PlayerScript;
using HornRush::HR_SlotScript;
using HornRush::MatchSide;

// The first hand slot (1-4, from the left) whose card the side can pay for; 0 for none.
int AffordableSlot(const HR_PlayerScript& side) {
    for (std::size_t i = 0; i < side.listSlots.size(); ++i) {
        const HR_SlotScript* slot = side.listSlots[i];
        if (slot->card && slot->m_Card->ActiveSelf() && side.CanAfford(*slot)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::vector<std::pair<int, int>> BluePlays() {
    std::vector<std::pair<int, int>> plays;
    for (const auto& command : HR_MatchCommands::Instance()->Applied()) {
        if (command.side == MatchSide::Blue) {
            plays.emplace_back(command.slot + 1, command.lane);
        }
    }
    return plays;
}

bool Shown(TestSupport::Harness& h, const char* name) {
    const Platform::Node* node = h.Find(name);
    return node != nullptr && node->ActiveInHierarchy();
}

// The ringed button's name, or "" while no ring shows.
std::string Ringed(TestSupport::Harness& h) {
    const Platform::TouchCollider* focused = h.World().GetSystem<Platform::ButtonFocus>()->Focused();
    return focused != nullptr ? focused->GetNode()->Name() : "";
}

TEST(KeyboardPlay, FromTheMenuThroughAWholeMatchAndBackByKeysAlone) {
    ScreenTests::StartFresh();
    ScreenTests::SetProfile(ScreenTests::Progress::Finished, true);
    TestSupport::Harness h(3);
    Scenario::Keys keys(h);
    ASSERT_TRUE(h.Load("HR_MainMenu"));
    h.Seconds(1.0);

    keys.Down();  // the first key shows the ring on the screen's main button
    EXPECT_EQ(Ringed(h), "btn_PlayWithAI");
    keys.Right();
    EXPECT_EQ(Ringed(h), "btn_LocalMul");
    keys.Left();
    keys.Enter();
    ASSERT_TRUE(h.Until([] { return HornRush::HR_InGameManager::Instance() != nullptr; }, 5.0));
    auto& manager = *HornRush::HR_InGameManager::Instance();
    HR_PlayerScript& blue = *manager.PlayerScript;
    ASSERT_TRUE(h.Until([&] { return blue.isUpdateUI; }, 15.0));

    // The slot and lane of every Enter that had a card picked: each must become that very play.
    std::vector<std::pair<int, int>> chosen;
    int lane = 1;
    for (int turn = 0; turn < 400 && !manager.isGameOver; ++turn) {
        if (const int slot = AffordableSlot(blue); slot != 0) {
            keys.Slot(slot);
            ASSERT_EQ(blue.selectedCrad, blue.listSlots[static_cast<std::size_t>(slot - 1)]);
            keys.Lane(lane);
            keys.Enter();
            chosen.emplace_back(slot, lane);
            lane = lane % 5 + 1;
        }
        h.Seconds(0.5);
    }
    ASSERT_TRUE(manager.isGameOver);
    EXPECT_GE(chosen.size(), 10u);
    EXPECT_EQ(BluePlays(), chosen);
    EXPECT_EQ(Ringed(h), "");  // the match's own buttons were never ringed

    // The result screen, then back to the menu through its MAIN MENU button.
    ASSERT_TRUE(h.Until([&] { return Shown(h, "btn_ResultMainMenu"); }, 30.0));
    h.Seconds(3.0);
    keys.Down();
    for (int i = 0; i < 3 && Ringed(h) != "btn_ResultMainMenu"; ++i) {
        keys.Right();
    }
    ASSERT_EQ(Ringed(h), "btn_ResultMainMenu");
    keys.Enter();
    EXPECT_TRUE(h.Until([&] { return Shown(h, "btn_PlayWithAI"); }, 10.0));
    EXPECT_TRUE(Platform::Input::Instance().Touches().empty());
}

// One key sequence on a running match and what must (not) have happened.
struct EdgeCase {
    const char* name;
    std::function<void(Scenario::Match&)> arrange;
    std::function<void(Scenario::Keys&)> keys;
    std::function<void(Scenario::Match&)> check;
};

HR_SlotScript& Slot(Scenario::Match& m, int n) {
    return *m.Blue().listSlots[static_cast<std::size_t>(n - 1)];
}

TEST(KeyboardPlay, KeysThatMustNotPlay) {
    const std::vector<EdgeCase> cases{
        {"a slot without a card picks nothing",
         [](Scenario::Match& m) {
             Scenario::Match::FillMana(m.Blue());
             Slot(m, 2).SetEmpty();
         },
         [](Scenario::Keys& k) {
             k.Slot(2);
             k.Enter();
         },
         [](Scenario::Match& m) {
             EXPECT_EQ(m.Blue().selectedCrad, nullptr);
             EXPECT_TRUE(BluePlays().empty());
         }},
        {"a card the side cannot pay for is not picked",
         [](Scenario::Match& m) { m.Blue().fCurrentFillMana = 0.0f; },
         [](Scenario::Keys& k) {
             k.Slot(1);
             k.Enter();
         },
         [](Scenario::Match& m) {
             EXPECT_EQ(m.Blue().selectedCrad, nullptr);
             EXPECT_TRUE(BluePlays().empty());
         }},
        {"Enter with nothing picked plays nothing",
         [](Scenario::Match& m) { Scenario::Match::FillMana(m.Blue()); },
         [](Scenario::Keys& k) {
             k.Lane(2);
             k.Enter();
         },
         [](Scenario::Match&) { EXPECT_TRUE(BluePlays().empty()); }},
        {"a lane whose start place is taken refuses the bull and keeps the mana",
         [](Scenario::Match& m) {
             Scenario::Match::FillMana(m.Blue());
             Slot(m, 1).SetSlot(HornRush::CardManager::GetCardById("CDID_5"));
             Scenario::Match::Spawn(m.Lane(4), "CDID_5", true);
         },
         [](Scenario::Keys& k) {
             k.Slot(1);
             k.Lane(4);
             k.Enter();
         },
         [](Scenario::Match& m) {
             EXPECT_EQ(m.Lane(4).listOfBullInLane.size(), 1u);
             EXPECT_EQ(m.Blue().selectedCrad, nullptr);
             EXPECT_FLOAT_EQ(m.Blue().fCurrentFillMana, m.Blue().fTimeToFillFullMana);
         }},
        {"the same slot key twice puts the card back",
         [](Scenario::Match& m) { Scenario::Match::FillMana(m.Blue()); },
         [](Scenario::Keys& k) {
             k.Slot(3);
             k.Slot(3);
             k.Enter();
         },
         [](Scenario::Match& m) {
             EXPECT_EQ(m.Blue().selectedCrad, nullptr);
             EXPECT_FALSE(Slot(m, 3).GetSelected());
             EXPECT_TRUE(BluePlays().empty());
         }},
        {"keys under the pause screen are the menu's, not the hand's",
         [](Scenario::Match& m) { Scenario::Match::FillMana(m.Blue()); },
         [](Scenario::Keys& k) {
             k.Escape();
             k.Slot(1);
             k.Lane(1);
         },
         [](Scenario::Match& m) {
             EXPECT_TRUE(Shown(m.H(), "PauseScreen"));
             EXPECT_EQ(m.Blue().selectedCrad, nullptr);
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HornRush::App::GameScenes::RegisterAll();
        Scenario::Match match(Scenario::Mode::VsBot, 5);
        ASSERT_TRUE(match.UntilPlaying());
        // Mana frozen where the case put it: the computer's turns and the filling must not decide it.
        c.arrange(match);
        match.Blue().fManaFillStopeBy = 100.0f;
        Scenario::Keys keys(match.H());
        c.keys(keys);
        match.H().Frames(3);
        c.check(match);
    }
}

TEST(KeyboardPlay, TheLaneCursorLightsItsLaneAsADragDoes) {
    Scenario::Match match(Scenario::Mode::VsBot, 6);
    Scenario::Keys keys(match.H());
    ASSERT_TRUE(match.UntilPlaying());
    Scenario::Match::FillMana(match.Blue());
    match.Blue().fManaFillStopeBy = 100.0f;
    const auto& lights = match.Blue().listLaneHeightLight;
    const auto lit = [&] {
        std::vector<int> on;
        for (std::size_t i = 0; i < lights.size(); ++i) {
            if (lights[i]->ActiveInHierarchy()) {
                on.push_back(static_cast<int>(i) + 1);
            }
        }
        return on;
    };
    keys.Up();  // any key shows the cursor, on the middle lane
    EXPECT_EQ(lit(), std::vector<int>{3});
    EXPECT_FLOAT_EQ(lights[2]->Opacity(), HornRush::HR_DeviceCardPlay::kCursorOnlyOpacity);
    keys.Right();
    keys.Right();
    keys.Right();  // stops at the last lane
    keys.Slot(1);
    EXPECT_EQ(lit(), std::vector<int>{5});
    EXPECT_FLOAT_EQ(lights[4]->Opacity(), 1.0f);
    EXPECT_TRUE(Slot(match, 1).GetSelected());
    keys.Left();
    EXPECT_EQ(lit(), std::vector<int>{4});
    // A finger puts the keys down: the light goes with them.
    match.H().TapScreen({10.0f, 10.0f});
    match.H().FinishGestures();
    EXPECT_TRUE(lit().empty());
}

TEST(KeyboardPlay, TheFirstLessonsHintIsPlayedByKeys) {
    HornRush::App::GameScenes::RegisterAll();
    TestSupport::Harness h(7);
    HornRush::PlayerProfile::SetisTutorailMode(true);
    HornRush::PlayerProfile::SetiTutorailIndex(0);
    ASSERT_TRUE(h.Load(HornRush::App::GameScenes::kInGame));
    auto* manager = HornRush::HR_InGameManager::Instance();
    HornRush::HR_DragDropHandScript* hand = HornRush::HR_InGameTutorial::Instance()->dragDropHandScript;
    Scenario::Keys keys(h);
    HR_PlayerScript& blue = *manager->PlayerScript;

    // Before the hand shows, the lesson takes no card, from keys as from taps.
    ASSERT_TRUE(h.Until([&] { return blue.isUpdateUI; }, 15.0));
    blue.fCurrentFillMana = 9.9f * blue.fOneManaFullTime;
    if (manager->eFTUEStep < HornRush::FTUE::FINISHED) {
        keys.Slot(1);
        EXPECT_EQ(blue.selectedCrad, nullptr);
    }
    // Then the hint's card onto the hint's lane: the hand makes way and the bull runs there.
    ASSERT_TRUE(h.Until([&] { return hand->IsPlaying() && hand->State() >= 3; }, 15.0));
    const int slot = hand->SlotIndex() + 1;
    const HornRush::HR_LaneScript* lane = HR_PlayerScript::LaneOf(hand->DropTarget());
    ASSERT_NE(lane, nullptr);
    keys.Slot(slot);
    keys.Lane(lane->iLaneId);
    keys.Enter();
    h.Frames(2);
    EXPECT_FALSE(hand->IsPlaying());
    EXPECT_EQ(lane->listOfBullInLane.size(), 1u);
    // The lesson goes on to its end with keys alone.
    for (int turn = 0; turn < 300 && !manager->isGameOver; ++turn) {
        if (const int next = AffordableSlot(blue); next != 0) {
            keys.Slot(next);
            keys.Lane(3);
            keys.Enter();
        }
        h.Seconds(0.5);
    }
    EXPECT_TRUE(manager->isGameOver);
    EXPECT_EQ(HR_MatchCommands::Instance()->Result().result, "won");
}

}  // namespace

namespace {

void Gamepad(TestSupport::Harness& h, Platform::Control control) {
    Platform::Input::Instance().InjectControl(control, Platform::kGamepad);
    h.Frames(1);
}

TEST(KeyboardPlay, OnOneDeviceTheKeysDriveTheBottomSideAndTheGamepadTheTop) {
    HornRush::App::GameScenes::RegisterAll();
    Scenario::Match match(Scenario::Mode::VsPlayer, 8);
    Scenario::Keys keys(match.H());
    ASSERT_TRUE(match.UntilPlaying());
    for (HR_PlayerScript* side : {&match.Blue(), &match.Red()}) {
        Scenario::Match::FillMana(*side);
        side->fManaFillStopeBy = 100.0f;
    }
    keys.Slot(1);
    keys.Lane(2);
    EXPECT_EQ(match.Blue().selectedCrad, match.Blue().listSlots[0]);
    EXPECT_EQ(match.Red().selectedCrad, nullptr);

    // Red sits across the table: its first card and its "right" are on the screen's left.
    Gamepad(match.H(), Platform::Control::SlotNext);
    EXPECT_EQ(match.Red().selectedCrad, match.Red().listSlots[0]);
    EXPECT_EQ(match.Blue().selectedCrad, match.Blue().listSlots[0]);
    Gamepad(match.H(), Platform::Control::Right);
    Gamepad(match.H(), Platform::Control::Confirm);
    keys.Enter();
    match.H().Frames(2);
    std::vector<std::pair<MatchSide, int>> plays;
    for (const auto& command : HR_MatchCommands::Instance()->Applied()) {
        plays.emplace_back(command.side, command.lane);
    }
    EXPECT_EQ(plays, (std::vector<std::pair<MatchSide, int>>{{MatchSide::Red, 2}, {MatchSide::Blue, 2}}));
}

}  // namespace

namespace {

// Seen from red's seat (a live match's red player), the field is turned round: the keys drive red,
// and its lanes still count from the screen's left, which is lane 5.
TEST(KeyboardPlay, OnATurnedFieldTheKeysDriveTheSideAtTheBottomFromTheScreensLeft) {
    HornRush::App::GameScenes::RegisterAll();
    TestSupport::Harness h(7);
    HornRush::PlayerProfile::SetisTutorailMode(false);
    HornRush::PlayerProfile::SetiTutorailIndex(2);
    HornRush::PlayerProfile::isAIMode = false;
    HornRush::PlayerProfile::isLiveMode = true;
    HornRush::PlayerProfile::round_start_type = "new";
    HR_MatchCommands::NextMatch().bottom = MatchSide::Red;
    ASSERT_TRUE(h.Load(HornRush::InGameScene::kName));
    auto& manager = *HornRush::HR_InGameManager::Instance();
    HR_PlayerScript& red = *manager.OpponentScript;
    ASSERT_TRUE(h.Until([&] { return red.isUpdateUI; }, 15.0));
    Scenario::Match::FillMana(red);
    red.fManaFillStopeBy = 100.0f;
    Scenario::Keys keys(h);
    keys.Slot(1);
    keys.Lane(1);
    keys.Enter();
    h.Frames(2);
    HornRush::PlayerProfile::isLiveMode = false;
    ASSERT_EQ(HR_MatchCommands::Instance()->Applied().size(), 1u);
    const auto& play = HR_MatchCommands::Instance()->Applied().front();
    EXPECT_EQ(play.side, MatchSide::Red);
    EXPECT_EQ(play.lane, 5);
    EXPECT_EQ(play.slot, 0);  // the hand's first slot from red's own view, at the screen's left
}

}  // namespace
