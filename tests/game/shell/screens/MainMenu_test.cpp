/*
 * Checks what the main menu shows for each tutorial state, what its buttons, card pictures and
 * back key do, and how its picture fits other window shapes. The menu tests go through OpenMenu,
 * which replaces the whole run and its store, sets the profile and only then loads the scene. The
 * round fields of PlayerProfile are static, so some tests fill them before opening the menu and
 * look at what it or its buttons made of them. The backdrop and window tests use a harness of
 * their own and change the size of the main camera, which they set back at the end.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/CardManager.h"
#include "game/shell/DesignWidthFit.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/HR_CardInfoScreen.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/World.h"
#include "support/TempDir.h"

namespace {

using HornRush::MyGameManager;
using HornRush::PlayerProfile;
using ScreenTests::Progress;
using ScreenTests::Shown;

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenTests::StartFresh(); }

    // A fresh run (and store) for each menu opened.
    TestSupport::Harness& OpenMenu(Progress progress, bool named) {
        // The old run is destroyed before the storage instances are dropped, so it cannot go on
        // using a store that the new run replaces.
        run_.reset();
        Orlo::Core::LocalStorage::ResetInstances();
        run_ = std::make_unique<TestSupport::Harness>();
        // Must come before Load, because the menu chooses its screens from the profile when it
        // starts.
        ScreenTests::SetProfile(progress, named);
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(run_->Load("HR_MainMenu"));
        // Leaves time for a scene change asked for at the start: after a fresh install the run is
        // already in HR_InGame when this returns.
        run_->Frames(2);
        // The reference is valid until the next OpenMenu, which destroys this run.
        return *run_;
    }
    void Back() {
        Platform::Input::Instance().InjectBack();
        run_->Frames(1);
    }

    std::unique_ptr<TestSupport::Harness> run_;
    ScreenTests::Reports reports;
};

TEST_F(MainMenuTest, FreshInstallGoesStraightIntoTheFirstTutorialMatch) {
    TestSupport::Harness& h = OpenMenu(Progress::FreshInstall, false);
    EXPECT_EQ(h.World().SceneName(), "HR_InGame");
    EXPECT_FALSE(Shown(h, "AvatarNickNameScreen"));
    // The menu scene was loaded on the way to the match, but it must not have reported itself as
    // an opened screen.
    for (const std::string& screen : ScreenTests::Reports::ScreensOpened()) {
        EXPECT_NE(screen, "qhr_main_menu");
    }
}

TEST_F(MainMenuTest, TheTutorialStateDecidesButtonsCardsAndPicker) {
    struct Case {
        Progress progress;
        bool named;
        bool picker, info, twoPlayerButton;  // the live button goes with the two-player one
        int cardsShown;
        // Expected x of the play button: 0 when it stands alone in the centre, -170 when it makes
        // room for the two-player button.
        float playX;
    };
    // The picker shows for a player without a name and the info box for one with a name. The other
    // columns depend on the progress alone.
    const std::vector<Case> cases = {
        {Progress::AfterFirstTutorial, false, true, false, false, 4, 0.0f},
        {Progress::AfterFirstTutorial, true, false, true, false, 4, 0.0f},
        {Progress::Finished, true, false, true, true, 5, -170.0f},
    };
    for (const Case& c : cases) {
        TestSupport::Harness& run = OpenMenu(c.progress, c.named);
        // Marks a failure with the progress times ten, plus one for a named player.
        SCOPED_TRACE(static_cast<int>(c.progress) * 10 + (c.named ? 1 : 0));
        EXPECT_EQ(Shown(run, "AvatarNickNameScreen"), c.picker);
        EXPECT_EQ(Shown(run, "PlayerInfo"), c.info);
        EXPECT_TRUE(Shown(run, "btn_PlayWithAI"));
        EXPECT_EQ(Shown(run, "btn_LocalMul"), c.twoPlayerButton);
        EXPECT_EQ(Shown(run, "btn_Live"), c.twoPlayerButton);
        EXPECT_FLOAT_EQ(run.Require("btn_PlayWithAI").LocalPosition().x, c.playX);
        EXPECT_EQ(Shown(run, "m_TrainingFields"), c.progress != Progress::Finished);
        int shown = 0;
        // All five pictures are counted whatever the case, so a fifth one showing too early makes
        // the count wrong.
        for (int n = 1; n <= 5; ++n) {
            shown += Shown(run, ("btn_CardImage_" + std::to_string(n)).c_str()) ? 1 : 0;
        }
        EXPECT_EQ(shown, c.cardsShown);
        // The row closes up around the hidden frame: the remaining cards are centred.
        const float first = run.Require("CardFrame_1").LocalPosition().x;
        const float last = run.Require("CardFrame_" + std::to_string(c.cardsShown)).LocalPosition().x;
        // Centred means that the first and last visible frames lie equally far from 0, on opposite
        // sides. With four cards the last is CardFrame_4.
        EXPECT_FLOAT_EQ(first, -last);
    }
}

TEST_F(MainMenuTest, BackKeyClosesTheFirstOpenScreenElseTogglesTheExitPrompt) {
    TestSupport::Harness& h = OpenMenu(Progress::Finished, true);
    // Opened in another order than they are expected to close, so the closing order has to be the
    // menu's own and not simply the latest screen first.
    h.Require("ExitScreen").SetActive(true);
    h.Require("SettingsScreen").SetActive(true);
    h.Require("RulesScreen").SetActive(true);
    // One row for each press: the first closes the settings, the second the rules, the third the
    // exit prompt. The fourth finds nothing open and brings the prompt back.
    const std::vector<std::vector<bool>> afterEachBack = {
        // settings, rules, exit
        {false, true, true},
        {false, false, true},
        {false, false, false},
        {false, false, true},
    };
    for (const auto& expected : afterEachBack) {
        Back();
        EXPECT_EQ(Shown(h, "SettingsScreen"), expected[0]);
        EXPECT_EQ(Shown(h, "RulesScreen"), expected[1]);
        EXPECT_EQ(Shown(h, "ExitScreen"), expected[2]);
    }
    EXPECT_TRUE(h.Tap("btn_ExitNo"));
    EXPECT_FALSE(Shown(h, "ExitScreen"));
    // The prompt was closed with its No button, so this press opens it again for the Yes button.
    Back();
    EXPECT_TRUE(h.Tap("btn_ExitYes"));
    EXPECT_TRUE(h.World().QuitRequested());
}

TEST_F(MainMenuTest, MatchButtonsSetTheRoundStateAndLoadTheMatch) {
    struct Case {
        const char* button;
        const char* roundType;
        bool aiMode;
    };
    for (const Case& c : {Case{"btn_PlayWithAI", "vs_bot", true}, Case{"btn_LocalMul", "vs_player", false}}) {
        // Both fields start with the opposite of what is expected, so a button that leaves one
        // untouched fails the test.
        PlayerProfile::round_start_type = "continue";
        PlayerProfile::isAIMode = !c.aiMode;
        TestSupport::Harness& run = OpenMenu(Progress::Finished, true);
        ASSERT_TRUE(run.Tap(c.button));
        EXPECT_EQ(PlayerProfile::round_type, c.roundType);
        EXPECT_EQ(PlayerProfile::round_start_type, "new");
        EXPECT_EQ(PlayerProfile::isAIMode, c.aiMode);
        EXPECT_EQ(run.World().SceneName(), "HR_InGame") << c.button;
        EXPECT_EQ(ScreenTests::Playing(&MyGameManager::ButtonTapSound), 1);
    }
}

TEST_F(MainMenuTest, StartingTheMenuReportsItAndKeepsTheLastResult) {
    // Set before the menu opens: its start has to carry this value over into last_round_result.
    PlayerProfile::round_result = "abandoned";
    TestSupport::Harness& h = OpenMenu(Progress::Finished, true);
    EXPECT_EQ(PlayerProfile::last_round_result(), "abandoned");
    EXPECT_EQ(ScreenTests::Reports::ScreensOpened(), std::vector<std::string>{"qhr_main_menu"});
    ASSERT_NE(MyGameManager::Instance(), nullptr);
    EXPECT_TRUE(MyGameManager::Instance()->m_bIsMenuMusicPlaying);
    EXPECT_EQ(ScreenTests::TextOf(h, "lbl_PayerName"), "Dusty");
}

TEST_F(MainMenuTest, ACardPictureOpensItsDetailsGrowingOutOfThePicture) {
    TestSupport::Harness& h = OpenMenu(Progress::Finished, true);
    ASSERT_TRUE(h.Tap("btn_CardImage_2"));
    ASSERT_TRUE(Shown(h, "CardInfoPopup"));
    Platform::Node& panel = h.Require("CardInfoPanel");
    // No time has been given to the animation yet, so the panel is still small and more than 100
    // units below the centre.
    EXPECT_LT(panel.LocalScale().x, 0.2f);
    EXPECT_LT(panel.LocalPosition().y, -100.0f);  // starts where the card row is
    // Long enough for the growth to finish, after which the panel has full scale and sits in the
    // centre.
    h.Seconds(0.6);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);
    EXPECT_NEAR(panel.LocalPosition().y, 0.0f, 0.01f);
    // The number in the card's id matches the number of the picture tapped. The expected texts
    // come from the card itself, so a change of its values does not break the test.
    const auto card = HornRush::CardManager::GetCardById("CDID_2");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ScreenTests::TextOf(h, "lbl_Weight"), std::to_string(card->Weight()));
    EXPECT_EQ(ScreenTests::TextOf(h, "lbl_Speed"), std::to_string(card->Speed()));

    // The shade closes silently, the close button with a tap.
    h.Seconds(1.0);
    // The pause before this tap lets a sound started by opening the popup end, so the count of 0
    // below speaks for the shade.
    ASSERT_TRUE(h.Tap("btn_CardInfoOverlay"));
    EXPECT_FALSE(Shown(h, "CardInfoPopup"));
    EXPECT_EQ(ScreenTests::Playing(&MyGameManager::ButtonTapSound), 0);
    ASSERT_TRUE(h.Tap("btn_CardImage_1"));
    h.Seconds(0.6);
    ASSERT_TRUE(h.Tap("btn_CardInfoClose"));
    EXPECT_FALSE(Shown(h, "CardInfoPopup"));
    EXPECT_EQ(ScreenTests::Playing(&MyGameManager::ButtonTapSound), 1);
}

TEST_F(MainMenuTest, TapsOnNothingChangeNothing) {
    TestSupport::Harness& h = OpenMenu(Progress::Finished, true);
    for (Platform::Vec2 point : {Platform::Vec2{360.0f, 700.0f}, Platform::Vec2{5.0f, 1275.0f}}) {
        h.TapScreen(point);
    }
    EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
    for (const char* screen : {"SettingsScreen", "RulesScreen", "CardInfoPopup", "ExitScreen"}) {
        EXPECT_FALSE(Shown(h, screen)) << screen;
    }
}

// The largest change of one colour channel between two pixels of the picture.
int Step(const Platform::Image& image, int x0, int y0, int x1, int y1) {
    // Both points must lie inside the picture, since the coordinates are used as they are.
    SDL_Surface* s = image.Surface();
    auto at = [s](int x, int y) {
        Uint32 pixel = 0;
        // Copies just the bytes one pixel has into a zeroed 32-bit value, which works for 3 and 4
        // bytes and for any alignment. Rows are stepped by pitch because they may be padded.
        std::memcpy(&pixel,
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    const auto a = at(x0, y0);
    const auto b = at(x1, y1);
    int step = 0;
    // Takes the largest difference and not the sum: (10, 20, 30) against (12, 15, 30) gives 5.
    for (int c = 0; c < 3; ++c) {
        step = std::max(step, std::abs(a[c] - b[c]));
    }
    return step;
}

// On a phone taller than 9:16 the menu's picture is the middle band; where it meets the sky above it
// and the ground below it, and at its last column, no line or edge shows.
TEST(MainMenuBackdrop, ThePictureMeetsWhatGoesOnPastItsEdgesWithoutALine) {
    ScreenTests::StartFresh();
    TestSupport::Harness h;
    ScreenTests::SetProfile(Progress::Finished, true);
    ASSERT_TRUE(h.Load("HR_MainMenu"));
    constexpr int kWidth = 450;
    constexpr int kHeight = 975;
    // Set before the frames run, so the menu has adapted to the tall shape when the picture is
    // taken.
    Platform::Camera::Main().SetScreenSize(kWidth, kHeight);
    h.Frames(2);
    // Only the backdrop: the menu's widgets are not what is looked at here.
    h.Require("MainMenu").SetActive(false);
    TestSupport::TempDir dir;
    // When the variable names a directory the picture is kept there; otherwise it goes into the
    // temporary one.
    const char* keep = std::getenv("HR_SCENARIO_PNG_DIR");
    const auto file =
        (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : dir.Path()) / "menu_450x975.png";
    ASSERT_TRUE(Platform::Screenshot::RenderWorld(h.World(), file, kWidth, kHeight));
    const Platform::Image picture = Platform::Image::FromFile(file);
    ASSERT_EQ(picture.Width(), kWidth);
    ASSERT_EQ(picture.Height(), kHeight);

    // Gradients change by a few levels a pixel at most; an edge or outline by far more.
    constexpr int kSmooth = 8;
    // The picture takes 450 * 1280 / 720 = 800 of the 975 rows, which leaves 175, or 87 on each
    // side after integer division.
    const int edge = (kHeight - kWidth * 1280 / 720) / 2;  // rows of sky above the picture
    int topStep = 0;
    int bottomStep = 0;
    int lastColumnStep = 0;
    for (int x = 0; x < kWidth; x += 7) {
        // Covers y = 83 to 90, so rows 83 to 91 around the upper seam. The lower seam is mirrored
        // from the bottom and covers rows 891 up to 883.
        for (int y = edge - 4; y < edge + 4; ++y) {
            topStep = std::max(topStep, Step(picture, x, y, x, y + 1));
            bottomStep = std::max(bottomStep, Step(picture, x, kHeight - 1 - y, x, kHeight - 2 - y));
        }
    }
    // The last column differs from its neighbour no more than the neighbours differ from each other
    // (where the hills' outlines cross the edge they differ a little everywhere).
    for (int y = 0; y < kHeight; ++y) {
        // Only the excess counts: a last step of 10 next to a step of 7 gives 3. A smaller last
        // step gives a negative number, which loses to the 0 it starts from.
        lastColumnStep = std::max(lastColumnStep, Step(picture, kWidth - 2, y, kWidth - 1, y) -
                                                      Step(picture, kWidth - 3, y, kWidth - 2, y));
    }
    EXPECT_LE(topStep, kSmooth);
    EXPECT_LE(bottomStep, kSmooth);
    EXPECT_LE(lastColumnStep, kSmooth);
    // The camera is reached through Main and not owned by this test, so its usual shape is put
    // back.
    Platform::Camera::Main().SetScreenSize(720, 1280);
}

}  // namespace

namespace {

// A window narrower than 9:16 (a tall phone, a narrowed desktop window) still shows the menu's whole
// width; 9:16 and wider windows keep the 1280-unit height.
TEST(MainMenuWindow, TheWholeMenuWidthStaysOnAnyWindowShape) {
    struct Case {
        int width, height;
        float rootHeight;
    };
    // 1080x2340 is narrower than 9:16, so the height grows until 720 units fit across: 720 * 2340
    // / 1080 = 1560. 800x900 is wider and keeps 1280, and so does a window of size 0, which has no
    // ratio.
    for (const Case& c : {Case{720, 1280, 1280.0f}, Case{1080, 2340, 1560.0f}, Case{800, 900, 1280.0f},
                          Case{0, 0, 1280.0f}}) {
        EXPECT_FLOAT_EQ(HornRush::DesignWidthFit::HeightFor(c.width, c.height), c.rootHeight) << c.width;
    }
    ScreenTests::StartFresh();
    TestSupport::Harness h;
    ScreenTests::SetProfile(Progress::Finished, true);
    ASSERT_TRUE(h.Load("HR_MainMenu"));
    h.Frames(2);
    Platform::Camera::Main().SetScreenSize(480, 1040);
    h.Frames(2);
    // At 480x1040 the height becomes 720 * 1040 / 480 = 1560, which makes the width 720; the bound
    // of 719 leaves room for rounding.
    EXPECT_GE(Platform::Camera::Main().VisibleSize().x, 719.0f);
    // The size changes back within the same run, so the fit has to follow the window in both
    // directions and not only grow.
    Platform::Camera::Main().SetScreenSize(720, 1280);
    h.Frames(2);
    EXPECT_FLOAT_EQ(Platform::Camera::Main().VisibleSize().y, 1280.0f);
}

}  // namespace
