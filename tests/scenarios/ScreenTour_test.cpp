// A player's tour of the screens, from the splash through the menu, the rules, the versus screen, a
// battle, the pause screen and the result, and the first tutorial match: each stop shows what it
// should. With HR_SCENARIO_PNG_DIR naming a folder the tour also writes a picture of every stop, so a
// change to how the scenes are built can be checked to leave every screen exactly as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/battle/HR_InGameManager.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/input/Input.h"
#include "platform/render/Screenshot.h"

namespace {

using ScreenTests::Progress;
using ScreenTests::Shown;

class ScreenTourTest : public ::testing::Test {
protected:
    void Picture(const std::string& name) {
        const char* dir = std::getenv("HR_SCENARIO_PNG_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(Platform::Screenshot::RenderWorld(
            h.World(), std::filesystem::path(dir) / ("tour_" + name + ".png")));
    }

    TestSupport::Harness h{4};
};

TEST_F(ScreenTourTest, FromTheSplashThroughAMatchToItsResult) {
    ScreenTests::StartFresh();
    ScreenTests::SetProfile(Progress::Finished, true);

    ASSERT_TRUE(h.Load("HR_Splash"));
    h.Seconds(1.0);
    Picture("splash");

    ASSERT_TRUE(h.Load("HR_MainMenu"));
    h.Seconds(1.0);
    ASSERT_TRUE(Shown(h, "btn_PlayWithAI"));
    Picture("menu");

    ASSERT_TRUE(h.Tap("btn_Settings"));
    h.Seconds(0.5);
    ASSERT_TRUE(Shown(h, "SettingsScreen"));
    Picture("settings");
    ASSERT_TRUE(h.Tap("btn_SettingsClose"));
    h.Seconds(0.5);
    EXPECT_FALSE(Shown(h, "SettingsScreen"));

    ASSERT_TRUE(h.Tap("btn_CardImage_5"));
    h.Seconds(0.5);
    ASSERT_TRUE(Shown(h, "CardInfoPopup"));
    Picture("card_info");
    ASSERT_TRUE(h.Tap("btn_CardInfoClose"));
    h.Seconds(0.5);
    EXPECT_FALSE(Shown(h, "CardInfoPopup"));

    Platform::Input::Instance().InjectBack();
    h.Seconds(0.5);
    ASSERT_TRUE(Shown(h, "ExitScreen"));
    Picture("exit");
    ASSERT_TRUE(h.Tap("btn_ExitNo"));
    h.Seconds(0.5);
    EXPECT_FALSE(Shown(h, "ExitScreen"));

    ASSERT_TRUE(h.Tap("btn_Rules"));
    h.Seconds(0.5);
    ASSERT_TRUE(Shown(h, "RulesScreen"));
    Picture("rules");
    ASSERT_TRUE(h.Tap("btn_RulesBack"));
    EXPECT_FALSE(Shown(h, "RulesScreen"));

    ASSERT_TRUE(h.Tap("btn_PlayWithAI"));
    ASSERT_TRUE(h.Until([&] { return h.World().SceneName() == "HR_InGame" && Shown(h, "VsScreen"); }, 3.0));
    h.Seconds(0.5);
    Picture("versus");

    ASSERT_TRUE(h.Until([&] { return !Shown(h, "VsScreen"); }, 10.0));
    h.Seconds(25.0);
    Picture("battle_25s");

    ASSERT_TRUE(h.Tap("m_PauseButton"));
    ASSERT_TRUE(Shown(h, "PauseScreen"));
    Picture("pause");
    ASSERT_TRUE(h.Tap("btn_PauseResume"));
    EXPECT_FALSE(Shown(h, "PauseScreen"));

    ASSERT_TRUE(h.Until([&] { return Shown(h, "GameOverScreen"); }, 130.0));
    h.Seconds(3.0);
    Picture("result");
}

TEST_F(ScreenTourTest, TheFirstTutorialMatchSixSecondsIn) {
    ScreenTests::StartFresh();
    ScreenTests::SetProfile(Progress::FreshInstall, false);
    ASSERT_TRUE(h.Load("HR_InGame"));
    h.Seconds(6.0);
    // The first lesson: no versus screen, the header up and the outer lanes locked.
    EXPECT_FALSE(Shown(h, "VsScreen"));
    EXPECT_TRUE(Shown(h, "lbl_TutorialHeader"));
    EXPECT_TRUE(Shown(h, "m_LaneLock_OverLay_Left"));
    EXPECT_TRUE(Shown(h, "m_LaneLock_OverLay_Right"));
    Picture("tutorial_6s");

    // Its result unlocks the fourth bull, then asks for a name.
    HornRush::HR_InGameManager::Instance()->GameOverScreen(false, false);
    ASSERT_TRUE(h.Until([&] { return Shown(h, "TutorialGameOverScreen"); }, 5.0));
    h.Seconds(2.0);
    Picture("tutorial_result");
    ASSERT_TRUE(h.Until([&] { return Shown(h, "m_NewCardBase"); }, 5.0));
    h.Seconds(1.0);
    Picture("unlock");
    ASSERT_TRUE(h.Tap("btn_UnlockClose"));
    h.Seconds(1.0);
    ASSERT_TRUE(h.Tap("btn_TutorialPlayAgain"));
    h.Seconds(0.5);
    ASSERT_TRUE(Shown(h, "AvatarNickNameScreen"));
    Picture("picker");
}

}  // namespace
