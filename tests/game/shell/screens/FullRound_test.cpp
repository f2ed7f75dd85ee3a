// One whole round as a player goes through it: splash, main menu, versus screen, a match against
// the computer (blue played with taps on its cards and lanes), the result screen, and back to the
// menu, with the profile checked on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/Card.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/shell/screens/ScreenTestKit.h"

namespace {

using HornRush::HR_InGameManager;
using HornRush::HR_PlayerScript;
using HornRush::PlayerProfile;
using ScreenTests::Shown;

// Blue's turn: the first card it can pay for goes to the next lane, by two taps as a person does.
void PlayOneCard(TestSupport::Harness& h, HR_PlayerScript& blue, int& lane) {
    for (HornRush::HR_SlotScript* slot : blue.listSlots) {
        if ((slot->card != nullptr && slot->card->IsPowerCard()) || !blue.CanAfford(*slot) ||
            !HornRush::ScreenKit::Shown(slot->GetNode())) {
            continue;
        }
        h.TapScreen(h.ScreenPointOf(*slot->GetNode()));
        Platform::Node* target = blue.listLanes[static_cast<std::size_t>(lane % blue.listLanes.size())];
        h.TapScreen(h.ScreenPointOf(*target));
        ++lane;
        return;
    }
}

TEST(FullRound, FromTheSplashThroughAMatchAgainstTheComputerBackToTheMenu) {
    TestSupport::Harness h(7);
    ScreenTests::StartFresh();
    ScreenTests::Reports reports;
    ScreenTests::SetProfile(ScreenTests::Progress::Finished, true);
    PlayerProfile::SetCrown(4);

    ASSERT_TRUE(h.Load("HR_Splash"));
    ASSERT_TRUE(h.Until([&] { return h.World().SceneName() == "HR_MainMenu"; }, 3.0));
    h.Frames(2);
    EXPECT_EQ(ScreenTests::TextOf(h, "lbl_CrownCount"), "4");
    ASSERT_TRUE(h.Tap("btn_PlayWithAI"));
    ASSERT_TRUE(h.Until([&] { return h.World().SceneName() == "HR_InGame"; }, 1.0));
    h.Frames(1);
    ASSERT_TRUE(Shown(h, "VsScreen"));
    ASSERT_TRUE(h.Until([&] { return !Shown(h, "VsScreen"); }, 5.0));
    EXPECT_EQ(PlayerProfile::round_type, "vs_bot");

    HR_InGameManager* manager = HR_InGameManager::Instance();
    ASSERT_NE(manager, nullptr);
    HR_PlayerScript& blue = *manager->PlayerScript;
    int lane = 0;
    // The longest match: count-down, 106 s of clock and the end banners.
    for (int second = 0; second < 130 && !Shown(h, "GameOverScreen"); ++second) {
        if (!manager->isGameOver) {
            PlayOneCard(h, blue, lane);
        }
        h.Seconds(1.0);
    }
    ASSERT_TRUE(Shown(h, "GameOverScreen")) << "no result within the longest match";
    EXPECT_GT(lane, 3) << "blue hardly played";
    h.Seconds(2.0);  // both crown awards

    const std::string result = PlayerProfile::round_result;
    EXPECT_TRUE(result == "won" || result == "lost") << result;
    EXPECT_EQ(result == "lost", manager->resultBlueLose);
    EXPECT_EQ(PlayerProfile::Crown(), 4 + PlayerProfile::round_star);
    const auto rounds = ScreenTests::Reports::Named("round_end");
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].Text("round_result"), result);
    EXPECT_EQ(rounds[0].Text("round_mode"), "vs_bot");

    ASSERT_TRUE(h.Tap("btn_ResultMainMenu"));
    ASSERT_TRUE(h.Until([&] { return h.World().SceneName() == "HR_MainMenu"; }, 1.0));
    h.Frames(2);
    EXPECT_EQ(PlayerProfile::last_round_result(), result);
    EXPECT_EQ(ScreenTests::TextOf(h, "lbl_CrownCount"), std::to_string(PlayerProfile::Crown()));
    const std::vector<std::string> opened = ScreenTests::Reports::ScreensOpened();
    // The match's count-down reports the screen it took over from: the versus screen, once more.
    const std::vector<std::string> expected = {"qhr_main_menu", "qhr_select_game_mode",
                                               "qhr_select_game_mode", "qhr_post_action_phase",
                                               "qhr_main_menu"};
    std::vector<std::string> shell;
    for (const std::string& name : opened) {
        if (name != "qhr_action_phase") {
            shell.push_back(name);
        }
    }
    EXPECT_EQ(shell, expected);
}

}  // namespace
