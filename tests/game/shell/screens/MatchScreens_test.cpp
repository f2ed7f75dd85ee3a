/*
 * Drives the real match scene through a test harness and checks the versus, pause, result and
 * tutorial result screens from the outside. A test enters the match with a chosen profile and
 * mode, lets harness time pass, taps buttons by node name, and then reads labels, sprites,
 * PlayerProfile and the recorded reports. Profile, mode and reports are static state shared
 * between tests, so Enter has to run before anything else is set or checked. The waits are part of
 * the checks: many assertions hold only in a window between two timed steps of a screen.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/shell/AvatarManager.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/shell/screens/HR_GameOverScript.h"
#include "game/shell/screens/HR_VsScreen.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "support/TempDir.h"

namespace {

using HornRush::HR_GameOverScript;
using HornRush::HR_InGameManager;
using HornRush::MyGameManager;
using HornRush::PlayerProfile;
using ScreenTests::Playing;
using ScreenTests::Progress;
using ScreenTests::Shown;
using ScreenTests::TextOf;

// Common ground for the match screen tests. Nothing is loaded until a test calls Enter, so manager
// is null before that, and it belongs to the scene loaded by the latest Enter.
class MatchScreensTest : public ::testing::Test {
protected:
    // Resets everything, then sets profile and mode before Load, so that whatever the scene reads
    // while starting already sees them. Reports are cleared here because some tests call Enter
    // once per case and expect exactly one report each time. It has to return void, since the
    // ASSERT macros leave it with a plain return; they end Enter itself, not the test that called
    // it.
    void Enter(Progress progress, bool named, bool vsComputer) {
        ScreenTests::StartFresh();
        ScreenTests::Reports::All().clear();
        ScreenTests::SetProfile(progress, named);
        PlayerProfile::isAIMode = vsComputer;
        PlayerProfile::round_type = vsComputer ? "vs_bot" : "vs_player";
        ASSERT_TRUE(h.Load("HR_InGame"));
        h.Frames(1);
        manager = HR_InGameManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // The injected key takes effect only when a frame runs, so the frame is part of pressing back.
    // Tests that expect a scene change run further frames afterwards.
    void Back() {
        Platform::Input::Instance().InjectBack();
        h.Frames(1);
    }
    // Looked up anew on each call rather than kept, because the looping tests load the scene again
    // and a stored pointer would belong to the previous one.
    HR_GameOverScript* Result(const char* name = "GameOverScreen") { return h.Get<HR_GameOverScript>(name); }
    // Tells a won crown from an unwon one by its sprite name alone. Each node in the list must
    // carry a Sprite, as the component is used without a null check.
    int GoldCrowns(const std::vector<Platform::Node*>& crowns) {
        int n = 0;
        for (Platform::Node* crown : crowns) {
            n += crown->GetComponent<Platform::Sprite>()->SpriteName() == "Gold_Crown" ? 1 : 0;
        }
        return n;
    }

    TestSupport::Harness h;
    ScreenTests::Reports reports;
    HR_InGameManager* manager = nullptr;
};

TEST_F(MatchScreensTest, TheVersusScreenNamesAComputerOpponentAndStartsTheMatch) {
    Enter(Progress::Finished, true, true);
    ASSERT_TRUE(Shown(h, "VsScreen"));
    // Well inside the wait: by now the opponent has been chosen and shown, but the match has not
    // begun.
    h.Seconds(1.6);
    ASSERT_TRUE(PlayerProfile::OppPlayerName.has_value());
    EXPECT_EQ(TextOf(h, "lbl_RedPlayerName"), *PlayerProfile::OppPlayerName);
    EXPECT_EQ(TextOf(h, "lbl_BluePlayerName"), "Dusty");
    // The opponent's picture is picked from the visible player avatars, so the test checks
    // membership in that set instead of one fixed name.
    std::set<std::string> allowed;
    for (const auto& avatar : HornRush::AvatarManager::AllVisiblePlayerAvatars()) {
        allowed.insert(avatar->Image().value_or(""));
    }
    ASSERT_TRUE(PlayerProfile::OppAvatarImageName.has_value());
    EXPECT_EQ(allowed.count(*PlayerProfile::OppAvatarImageName), 1u);
    const auto screens = ScreenTests::Reports::ScreensOpened();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), "qhr_select_game_mode");

    // Refresh during the wait changes nothing, the start included.
    const std::string opponent = *PlayerProfile::OppPlayerName;
    // The refresh tap comes about 2.1 seconds in and the screen must be gone about 1.5 seconds
    // later. A refresh that restarted the wait would still have the screen up at that point, as it
    // was still showing after the first 2.1 seconds.
    h.Seconds(0.5);
    ASSERT_TRUE(h.Tap("btn_VsRefresh"));
    EXPECT_EQ(*PlayerProfile::OppPlayerName, opponent);
    EXPECT_TRUE(Shown(h, "VsScreen"));
    h.Seconds(1.5);
    EXPECT_FALSE(Shown(h, "VsScreen"));
    EXPECT_EQ(*PlayerProfile::OppPlayerName, opponent);
}

// 0xRRGGBB of the picture where a node sits, seen through the main camera.
std::uint32_t PixelUnder(const Platform::Image& image, const Platform::Node& node) {
    // Only x and y go to the camera; depth plays no part in where the node lands on the picture.
    const Platform::Vec3 world = node.WorldPosition();
    const Platform::Vec2 at = Platform::Camera::Main().WorldToScreen({world.x, world.y});
    SDL_Surface* s = image.Surface();
    // Clamping keeps the read inside the pixel buffer. A node that lies outside the picture
    // therefore yields the colour of the nearest edge pixel, not an error.
    const int x = std::clamp(static_cast<int>(at.x), 0, s->w - 1);
    const int y = std::clamp(static_cast<int>(at.y), 0, s->h - 1);
    // Starts at zero because a format with fewer than four bytes per pixel fills only part of it.
    Uint32 pixel = 0;
    SDL_LockSurface(s);
    // Rows are stepped by pitch, not by width times pixel size, since SDL may pad each row.
    // Copying the bytes also avoids a misaligned 32-bit read.
    std::memcpy(&pixel, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r = 0, g = 0, b = 0;
    // SDL translates from the surface's own format, so the result does not depend on its channel
    // order. Channels 0x0B, 0x0F and 0x1E are then packed as 0x0B0F1E, the form the stage colour
    // is written in below.
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

// The first frame after the menu's tap is already the versus presentation: its dark stage hides the
// battle's bands, which are filled in only as the match begins.
TEST_F(MatchScreensTest, TheVersusFirstFrameShowsNoUnreadyBattle) {
    Enter(Progress::Finished, true, true);
    TestSupport::TempDir dir;
    // When the variable names a directory, the picture is written there and can be looked at after
    // the run; unset or empty, it goes to the temporary directory.
    const char* keep = std::getenv("HR_SCENARIO_PNG_DIR");
    const auto file = (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : dir.Path()) /
                      "versus_first_frame.png";
    // No time passes between Enter's single frame and this rendering, otherwise the picture would
    // no longer be that of the first frame. It is then read back from the file, so the pixels
    // checked are the ones a person would see in it.
    ASSERT_TRUE(Platform::Screenshot::RenderWorld(h.World(), file));
    const Platform::Image frame = Platform::Image::FromFile(file);
    ASSERT_FALSE(frame.Empty());

    // Compared exactly, without tolerance: a band shining faintly through the stage already fails
    // the test.
    constexpr std::uint32_t kStage = 0x0B0F1E;
    const HornRush::HR_PlayerScript& blue = *manager->PlayerScript;
    const HornRush::HR_PlayerScript& red = *manager->OpponentScript;
    // One sample from several parts of the battle on both sides, so that a stage covering only one
    // half is noticed. Each label names its part in the failure message.
    const std::vector<std::pair<const char*, const Platform::Node*>> hidden = {
        {"blue hand slot", blue.listSlots.front()->GetNode()},
        {"blue name", blue.lbl_PlayerName->GetNode()},
        {"blue mana drop", blue.lbl_ManaCount->GetNode()},
        {"red health bar", red.healthBar->GetNode()},
        {"red avatar", red.m_PlayerIcon},
    };
    for (const auto& [what, node] : hidden) {
        const std::uint32_t seen = PixelUnder(frame, *node);
        EXPECT_EQ(seen, kStage) << what << " 0x" << std::hex << seen;
    }
    // The presentation itself is there from the start.
    EXPECT_NE(PixelUnder(frame, h.Require("vs_screen_Logo")), kStage);
}

TEST_F(MatchScreensTest, BackDuringTheVersusLeavesSilentlyAndTheMatchNeverStarts) {
    Enter(Progress::Finished, true, true);
    // Half a second is well within the versus wait, so the match has not started when back is
    // pressed.
    h.Seconds(0.5);
    Back();
    h.Frames(2);
    EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
    EXPECT_EQ(Playing(&MyGameManager::ButtonTapSound), 0);
    // The time scale outlives a scene, so leaving must hand the menu a clock that runs at normal
    // speed.
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
}

TEST_F(MatchScreensTest, TwoPlayersOnOneDeviceSkipTheVersus) {
    Enter(Progress::Finished, true, false);
    // A versus screen against the computer is still up after two seconds, so its absence after one
    // second means it was skipped, not that it had already finished.
    h.Seconds(1.0);
    EXPECT_FALSE(Shown(h, "VsScreen"));
}

TEST_F(MatchScreensTest, PauseFreezesAndResumesAndLeavingCountsAsAbandoned) {
    Enter(Progress::Finished, true, false);
    // Lets the match get under way before it is paused.
    h.Seconds(5.0);
    ASSERT_TRUE(h.Tap("m_PauseButton"));
    ASSERT_TRUE(Shown(h, "PauseScreen"));
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 0.0f);
    EXPECT_EQ(ScreenTests::StateOf(h, "btn_PauseMusic"), "ON");
    // The switches work while the game is frozen.
    ASSERT_TRUE(h.Tap("btn_PauseMusic"));
    EXPECT_FALSE(MyGameManager::Instance()->musicSource->IsPlaying());
    ASSERT_TRUE(h.Tap("btn_PauseMusic"));
    EXPECT_TRUE(MyGameManager::Instance()->musicSource->IsPlaying());

    // The back key resumes, silently; the button with a tap.
    h.Seconds(1.0);
    // The second that just passed gives the tap sounds of the switches time to end, so the zero
    // count below speaks for the back key alone.
    Back();
    EXPECT_FALSE(Shown(h, "PauseScreen"));
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Playing(&MyGameManager::ButtonTapSound), 0);
    ASSERT_TRUE(h.Tap("m_PauseButton"));
    ASSERT_TRUE(h.Tap("btn_PauseResume"));
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);

    // The third pause ends by leaving. The result is already set as the tap returns, while the
    // scene changes some frames later, which is why the two are checked on either side of the
    // frames.
    ASSERT_TRUE(h.Tap("m_PauseButton"));
    ASSERT_TRUE(h.Tap("btn_PauseMainMenu"));
    EXPECT_EQ(PlayerProfile::round_result, "abandoned");
    h.Frames(3);
    EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
    EXPECT_EQ(PlayerProfile::last_round_result(), "abandoned");
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
}

// Leaving from the pause screen once the outcome is decided (its banners still showing) stores the
// decided result and crowns, once; the result screen never comes.
TEST_F(MatchScreensTest, LeavingDuringTheEndBannersKeepsTheDecidedMatch) {
    Enter(Progress::Finished, true, false);
    // Waits for the match's real state, blue's health filled and no versus screen, instead of a
    // fixed time; it fails if ten seconds are not enough.
    ASSERT_TRUE(
        h.Until([&] { return manager->PlayerScript->fCurrentHeath > 0.0f && !Shown(h, "VsScreen"); }, 10.0));
    h.Seconds(4.0);  // past the count-down
    // A known starting total makes the award visible: 5 stored crowns plus 3 for a knock-out give
    // 8.
    PlayerProfile::SetCrown(5);
    manager->ReduceHealthBarFor(false, 1000.0f);  // red knocked out: blue wins 3 crowns
    ASSERT_TRUE(manager->OutcomeDecided());
    h.Seconds(1.0);  // the banners
    // The case needs the gap in which the outcome is decided but the result has not been
    // presented. If the banners were already over, the tap would test something else.
    ASSERT_FALSE(manager->hasResult);
    ASSERT_TRUE(h.Tap("m_PauseButton"));
    ASSERT_TRUE(h.Tap("btn_PauseMainMenu"));
    EXPECT_EQ(PlayerProfile::round_result, "won");
    EXPECT_EQ(PlayerProfile::Crown(), 8);
    h.Frames(3);
    EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
    EXPECT_EQ(PlayerProfile::last_round_result(), "won");
    // Checked again after the scene change: a second award on the way out would make it 11.
    EXPECT_EQ(PlayerProfile::Crown(), 8);
}

TEST_F(MatchScreensTest, CrownsFollowTheOtherSidesRemainingHealth) {
    struct Case {
        float health;
        int crowns;
    };
    // Health is a fraction of the full bar and each limit belongs to the higher award: up to 0
    // gives 3 crowns, up to 0.33 gives 2, up to 0.66 gives 1, anything above gives none. The pairs
    // sit right on and just past each limit, and the negative value covers a blow that takes more
    // than was left.
    for (const Case& c : {Case{-0.2f, 3}, Case{0.0f, 3}, Case{0.01f, 2}, Case{0.33f, 2}, Case{0.3301f, 1},
                          Case{0.66f, 1}, Case{0.6601f, 0}, Case{1.0f, 0}}) {
        EXPECT_EQ(HR_GameOverScript::CrownsFor(c.health), c.crowns) << c.health;
    }
    Enter(Progress::Finished, true, false);
    HR_GameOverScript* screen = Result();
    // Switched on by hand because Present, which normally brings the screen up, is bypassed to
    // call UpdateCrown directly.
    screen->GetNode()->SetActive(true);
    PlayerProfile::SetCrown(10);
    // Red has 0.33 left, which earns blue 2 crowns, and 10 stored become 12. The flag says whose
    // crowns these are: true for blue, which stores them, false for red.
    EXPECT_EQ(screen->UpdateCrown(0.33f, true), 2);
    EXPECT_EQ(GoldCrowns(screen->listMyCrownSprite), 2);
    EXPECT_EQ(PlayerProfile::Crown(), 12);
    // Red's crowns are shown, never stored.
    EXPECT_EQ(screen->UpdateCrown(0.0f, false), 3);
    EXPECT_EQ(GoldCrowns(screen->listOppCrownSprite), 3);
    EXPECT_EQ(PlayerProfile::Crown(), 12);
    // The crowns animate in; after a second they must have settled at full size and full opacity.
    h.Seconds(1.0);
    for (Platform::Node* crown : screen->listOppCrownSprite) {
        EXPECT_FLOAT_EQ(crown->LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(crown->Opacity(), 1.0f);
    }
}

TEST_F(MatchScreensTest, TheResultScreenAwardsReportsAndLeads) {
    struct Case {
        bool blueLose, draw;
        float blueHealth, redHealth;
        const char* result;
        const char* winnerLine;
        const char* blueStatus;
        int blueCrowns;
    };
    // Blue's crowns follow from red's health, not from who won: 0.0 left gives 3, 0.5 gives 1 and
    // 0.4 gives 1. So a lost match can still earn a crown, and a tie is recorded as "won" although
    // the screen says TIE.
    const std::vector<Case> cases = {
        {false, false, 0.8f, 0.0f, "won", "- BLUE WIN -", "YOU WIN", 3},
        {true, false, 0.0f, 0.5f, "lost", "- RED WIN -", "YOU LOSE", 1},
        {false, true, 0.4f, 0.4f, "won", "- TIE -", "TIE", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winnerLine);
        // A fresh scene for each case also empties the reports, which is what lets the round_end
        // count below be exactly one.
        Enter(Progress::Finished, true, false);
        PlayerProfile::SetCrown(5);
        PlayerProfile::round_Id = 1234;
        Result()->Present(c.blueLose, {c.blueHealth, "UserIcon_2", "Dusty"},
                          {c.redHealth, "UserIcon_5", "Rival"}, c.draw);
        // Long enough for the crowns to be awarded, which happens some time after the screen
        // appears.
        h.Seconds(2.0);
        EXPECT_EQ(PlayerProfile::round_result, c.result);
        EXPECT_EQ(PlayerProfile::round_star, c.blueCrowns);
        EXPECT_EQ(PlayerProfile::Crown(), 5 + c.blueCrowns);
        EXPECT_EQ(Result()->lbl_Status->Text(), c.winnerLine);
        EXPECT_EQ(Result()->lbl_BluePlayerStatus->Text(), c.blueStatus);
        EXPECT_EQ(Result()->lbl_RedPlayerName->Text(), "Rival");
        // The winner's bull has no side to stand on in a tie, so it must be hidden then.
        EXPECT_EQ(Shown(h, "spr_WinnerBull_Icon"), !c.draw);
        EXPECT_EQ(GoldCrowns(Result()->listMyCrownSprite), c.blueCrowns);
        const auto rounds = ScreenTests::Reports::Named("round_end");
        ASSERT_EQ(rounds.size(), 1u);
        EXPECT_EQ(rounds[0].Text("round_id"), "1234");
        EXPECT_EQ(rounds[0].Text("round_result"), c.result);
        EXPECT_EQ(rounds[0].Text("round_star"), std::to_string(c.blueCrowns));
        EXPECT_EQ(ScreenTests::Reports::ScreensOpened().back(), "qhr_post_action_phase");
        const bool won = std::string(c.result) == "won";
        // The cheer follows the recorded result, so a tie gets the victory cheers too.
        EXPECT_EQ(Playing(won ? &MyGameManager::VictoryCheers : &MyGameManager::LossCheers), 1);

        // The back key leads to the main menu, as the button does.
        Back();
        h.Frames(2);
        EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
        EXPECT_EQ(PlayerProfile::last_round_result(), c.result);
    }
}

// A sprite's rectangle in the result screen's own units (the screen node is centred and unscaled).
struct Box {
    float left, right, bottom, top;
};
// Takes the node's position as the middle of the sprite. The scale is used without its sign
// because a half turned towards the other player has a negative scale, which would swap bottom and
// top. A width of 200 at scale -0.5 reaches 50 units to each side.
Box BoxOf(const Platform::Node& node, const Platform::Node& screen) {
    const Platform::Vec2 size = node.GetComponent<Platform::Sprite>()->Size();
    const Platform::Vec3 at = node.WorldPosition() - screen.WorldPosition();
    const Platform::Vec3 scale = node.WorldScale();
    const float halfW = size.x * std::abs(scale.x) / 2.0f;
    const float halfH = size.y * std::abs(scale.y) / 2.0f;
    return {at.x - halfW, at.x + halfW, at.y - halfH, at.y + halfH};
}

TEST_F(MatchScreensTest, TheResultButtonsStayOnScreenAndClearOfTheStands) {
    struct Case {
        bool blueLose, draw;
    };
    // Won, lost and tied are all tried because the layout shifts with the winner, and the stands
    // move with it.
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.blueLose ? "lost" : (c.draw ? "tie" : "won"));
        Enter(Progress::Finished, true, false);
        Result()->Present(c.blueLose, {0.5f, "UserIcon_2", "Dusty"}, {0.5f, "UserIcon_5", "Rival"}, c.draw);
        h.Seconds(2.0);
        const Platform::Node& screen = h.Require("GameOverScreen");
        // The plinth is searched for under blue's base, since blue is the player at the bottom
        // here.
        const Box plinth = BoxOf(*h.Require("m_BluePlayerBase").FindChild("Plinth"), screen);
        for (const char* name : {"btn_PlayAgain", "btn_ResultMainMenu"}) {
            const Box button = BoxOf(h.Require(name), screen);
            // The screen spans 720 by 1280 units around its centre, hence the limits of 360
            // sideways and 640 downwards. Upwards the plinth's lower edge is the limit.
            EXPECT_GE(button.bottom, -640.0f) << name;
            EXPECT_LE(button.top, plinth.bottom) << name;
            EXPECT_GE(button.left, -360.0f) << name;
            EXPECT_LE(button.right, 360.0f) << name;
        }
    }
}

// The device's own player has the bottom half of the result, upright: red on red's device in a
// live match. The winner's half is the larger one and the result is the device's own player's.
TEST_F(MatchScreensTest, TheResultShowsThisDevicesPlayerAtTheBottom) {
    struct Case {
        HornRush::MatchSide bottom;
        bool blueLose;
        const char* result;
    };
    // The result belongs to whoever is at the bottom: with blue beaten, it is "lost" on blue's
    // device and "won" on red's.
    for (const Case& c : {Case{HornRush::MatchSide::Blue, true, "lost"}, Case{HornRush::MatchSide::Red, true, "won"},
                          Case{HornRush::MatchSide::Red, false, "lost"}}) {
        const bool red = c.bottom == HornRush::MatchSide::Red;
        SCOPED_TRACE(std::string(red ? "red" : "blue") + " at the bottom, " + c.result);
        // Set before Enter, because the side has to be known when the match scene is loaded.
        HornRush::HR_MatchCommands::NextMatch().bottom = c.bottom;
        Enter(Progress::Finished, true, false);
        Result()->Present(c.blueLose, {0.5f, "UserIcon_2", "Dusty"}, {0.0f, "UserIcon_5", "Rival"}, false);
        h.Seconds(2.0);
        const Platform::Node& own = h.Require(red ? "m_RedPlayerBase" : "m_BluePlayerBase");
        const Platform::Node& other = h.Require(red ? "m_BluePlayerBase" : "m_RedPlayerBase");
        // Own half below the centre and upright, the other above it and upside down, which shows
        // as a negative vertical scale.
        EXPECT_LT(own.WorldPosition().y, 0.0f);
        EXPECT_GT(own.WorldScale().y, 0.0f);
        EXPECT_GT(other.WorldPosition().y, 0.0f);
        EXPECT_LT(other.WorldScale().y, 0.0f);
        const bool ownWon = std::string(c.result) == "won";
        // The anchor marks the line between the halves. Above the centre it gives the bottom
        // player the larger half, so it must be there exactly when that player won.
        EXPECT_EQ(h.Require("BgCenterAnchor").WorldPosition().y > 0.0f, ownWon);
        EXPECT_EQ(PlayerProfile::round_result, c.result);
    }
}

TEST_F(MatchScreensTest, LeavingBeforeTheCrownsAppearKeepsThem) {
    Enter(Progress::Finished, true, false);
    PlayerProfile::SetCrown(0);
    PlayerProfile::round_start_type = "new";
    Result()->Present(false, {1.0f, "UserIcon_2", "Dusty"}, {0.1f, "UserIcon_5", "Rival"}, false);
    // The buttons take taps as soon as they show, before blue's crowns have been awarded.
    h.Seconds(0.85);
    // Makes sure the tap really comes before the award; otherwise the test would pass without
    // covering the early exit.
    ASSERT_EQ(PlayerProfile::Crown(), 0);
    ASSERT_TRUE(h.Tap("btn_PlayAgain"));
    // Red's 0.1 health is worth 2 crowns, awarded by the tap itself as the screen is being left.
    EXPECT_EQ(PlayerProfile::Crown(), 2);
    EXPECT_EQ(PlayerProfile::round_start_type, "continue");
    h.Seconds(1.0);
    // An award still pending from the old screen would have raised the total to 4 by now.
    EXPECT_EQ(PlayerProfile::Crown(), 2);
    EXPECT_EQ(h.World().SceneName(), "HR_InGame");
}

TEST_F(MatchScreensTest, TheFirstTutorialResultUnlocksTheFourthBullAndWaitsForAName) {
    Enter(Progress::FreshInstall, false, false);
    // Goes through the controller instead of calling Present, so the banners run first and the
    // controller chooses which result screen to show.
    manager->GameOverScreen(false, false);
    h.Seconds(3.2);  // the banners
    ASSERT_TRUE(Shown(h, "TutorialGameOverScreen"));
    EXPECT_FALSE(Shown(h, "GameOverScreen"));
    EXPECT_EQ(PlayerProfile::iTutorailIndex(), 1);
    // One tutorial match is done and a second is still to come, so the tutorial mode stays on.
    EXPECT_TRUE(PlayerProfile::isTutorailMode());
    EXPECT_EQ(PlayerProfile::ftue_step_no, 5);
    // Held for three seconds: a tap does nothing.
    ASSERT_TRUE(h.Tap("btn_TutorialPlayAgain"));
    EXPECT_FALSE(Shown(h, "AvatarNickNameScreen"));
    h.Seconds(2.0);
    ASSERT_TRUE(Shown(h, "m_NewCardBase"));
    EXPECT_EQ(PlayerProfile::ftue_step_no, 6);
    const auto cards = ScreenTests::Reports::Named("get_card");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Text("card_id"), "card_4");
    ASSERT_TRUE(h.Tap("btn_UnlockClose"));
    EXPECT_FALSE(Shown(h, "UnlockCard"));

    h.Seconds(1.0);
    // The 2.0 and 1.0 seconds waited since the first tap add up to the three-second hold, so the
    // same button now responds.
    ASSERT_TRUE(h.Tap("btn_TutorialPlayAgain"));
    EXPECT_EQ(PlayerProfile::ftue_step_no, 7);
    ASSERT_TRUE(Shown(h, "AvatarNickNameScreen"));
    EXPECT_EQ(h.World().SceneName(), "HR_InGame");
    // The next match loads a scene of the same name, so the scene name cannot show that a reload
    // happened. Renaming the old root can: afterwards the new name must be gone and the usual one
    // back.
    h.Require("MatchScreens").SetName("FirstMatchScreens");
    ASSERT_TRUE(h.Tap("btn_PickerConfirm"));  // the suggested name
    h.Frames(2);
    EXPECT_TRUE(PlayerProfile::isProfileInit());
    // A new match: the second tutorial one.
    EXPECT_EQ(h.Find("FirstMatchScreens"), nullptr);
    EXPECT_NE(h.Find("MatchScreens"), nullptr);
}

TEST_F(MatchScreensTest, TheSecondTutorialResultEndsTheTutorial) {
    Enter(Progress::AfterFirstTutorial, true, false);
    // Presented directly, without the banners, so the times below count from the moment the result
    // appears.
    Result()->Present(false, {0.5f, "UserIcon_2", "Dusty"}, {0.0f, "UserIcon_5", "Coach"}, false);
    h.Seconds(1.0);
    EXPECT_FALSE(PlayerProfile::isTutorailMode());
    EXPECT_EQ(PlayerProfile::iTutorailIndex(), 2);
    // Enter switched the computer opponent off, so this value can only come from the end of the
    // tutorial.
    EXPECT_TRUE(PlayerProfile::isAIMode);
    EXPECT_EQ(PlayerProfile::ftue_step_no, 8);
    h.Seconds(2.0);
    EXPECT_EQ(PlayerProfile::ftue_step_no, 9);
    const auto cards = ScreenTests::Reports::Named("get_card");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Text("card_id"), "card_5");
    h.Seconds(1.0);
    ASSERT_TRUE(h.Tap("btn_UnlockClose"));
    // The earlier tutorial result led to the name picker; here a name already exists and the tap
    // goes straight to a new match.
    ASSERT_TRUE(h.Tap("btn_PlayAgain"));
    EXPECT_EQ(PlayerProfile::ftue_step_no, 10);
    h.Frames(2);
    // Normal play against the computer: the versus screen comes up.
    EXPECT_TRUE(Shown(h, "VsScreen"));
}

}  // namespace

namespace {

// The screens register with the match controller once, as one set, and leave with their root: the
// controller then falls back to the pause veil instead of calling screens that are gone.
TEST_F(MatchScreensTest, TheScreensRegisterAsOneSetAndLeaveWithTheirRoot) {
    Enter(Progress::Finished, true, false);
    ASSERT_NE(manager->Screens(), nullptr);
    // This is the set's own PauseScreen node, not the controller's veil, whose node is called
    // m_PauseScreen.
    EXPECT_EQ(manager->m_PauseScreen, h.Find("PauseScreen"));
    h.Seconds(5.0);
    h.Require("MatchScreens").Destroy();
    // Gives the destroyed root a frame to go and its screens the chance to sign off.
    h.Frames(1);
    EXPECT_EQ(manager->Screens(), nullptr);
    EXPECT_EQ(manager->vsScreen, nullptr);
    EXPECT_EQ(manager->gameOverScreen, nullptr);
    EXPECT_EQ(manager->m_PauseScreen, nullptr);
    // Pause and resume still work through the controller's own veil.
    manager->m_PauseScreen = h.Find("m_PauseScreen");
    // The pointer was null a moment ago, so the veil's node has been assigned by hand before this
    // tap.
    ASSERT_TRUE(h.Tap("m_PauseButton"));
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 0.0f);
    Back();
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(h, "m_PauseScreen"));
}

}  // namespace
