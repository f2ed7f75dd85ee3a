/*
 * Drives the settings screen through a headless harness: each test starts on the finished-tutorial
 * main menu with the screen already open, taps buttons by name, then checks the outcome. Outcomes
 * are read from the stored profile, the on-screen labels, the audio sources, the clipboard, the
 * link handler and the recorded analytics events. The stores, link handler and settings are shared
 * across the process, so tests reset or restore what they depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/storage/Settings.h"
#include "game/shell/screens/HR_SettingsScript.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/files/Files.h"

namespace {

using HornRush::MyGameManager;
using HornRush::PlayerProfile;
using ScreenTests::Playing;
using ScreenTests::Shown;
using ScreenTests::TextOf;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stores are reset before the profile is written, so the finished, named state lands
        // in this test's own stores and is what the menu loads.
        ScreenTests::StartFresh();
        ScreenTests::SetProfile(ScreenTests::Progress::Finished, true);
        ASSERT_TRUE(h.Load("HR_MainMenu"));
        h.Frames(2);
        ASSERT_TRUE(h.Tap("btn_Settings"));
        h.Seconds(0.5);  // the opening tap has been heard out
    }
    // A missing manager also counts as silence, so a false result means something only after a
    // true one, as the music test first asserts.
    bool MusicPlaying() {
        MyGameManager* manager = MyGameManager::Instance();
        return manager != nullptr && manager->musicSource->IsPlaying();
    }

    TestSupport::Harness h;
    // Recording starts when the fixture is constructed, before SetUp, and stops when it is
    // destroyed; the list is emptied at the start, so counts cover one test.
    ScreenTests::Reports reports;
};

TEST_F(SettingsTest, TheEffectsSwitchIsHeardOnlyWhenTurningEffectsOff) {
    ASSERT_TRUE(Shown(h, "SettingsScreen"));
    EXPECT_EQ(TextOf(h, "lbl_Version"), "v1.300#11");
    struct Step {
        bool soundAfter;
        const char* label;
        int tapHeard;
    };
    for (const Step& step : {Step{false, "OFF", 1}, Step{true, "ON", 0}}) {
        // Lets the previous click run out: without it, the sound from switching OFF could still be
        // playing and spoil the expected 0 after switching ON.
        h.Seconds(0.5);
        ASSERT_TRUE(h.Tap("btn_SettingsSoundFX"));
        EXPECT_EQ(PlayerProfile::SoundFX(), step.soundAfter);
        EXPECT_EQ(ScreenTests::StateOf(h, "btn_SettingsSoundFX"), step.label);
        EXPECT_EQ(Playing(&MyGameManager::ButtonTapSound), step.tapHeard);
    }
}

TEST_F(SettingsTest, TheMusicSwitchStopsAndRestartsTheMenuTune) {
    ASSERT_TRUE(MusicPlaying());
    ASSERT_TRUE(h.Tap("btn_SettingsMusic"));
    EXPECT_FALSE(PlayerProfile::Music());
    EXPECT_EQ(ScreenTests::StateOf(h, "btn_SettingsMusic"), "OFF");
    EXPECT_FALSE(MusicPlaying());
    ASSERT_TRUE(h.Tap("btn_SettingsMusic"));
    EXPECT_TRUE(PlayerProfile::Music());
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(ScreenTests::StateOf(h, "btn_SettingsMusic"), "ON");
}

TEST_F(SettingsTest, RatingAndMoreGamesOpenTheConfiguredAddresses) {
    std::vector<std::string> opened;
    Platform::LinkOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Orlo::Core::Settings::Set("links.more_games", Platform::Json::Value("https://games.example.org/list"));
    ASSERT_TRUE(h.Tap("btn_SettingsRateUs"));
    ASSERT_TRUE(h.Tap("btn_SettingsMoreGames"));
    // A settings file naming something other than a web page opens nothing.
    Orlo::Core::Settings::Set("links.store_page", Platform::Json::Value("file:///etc/passwd"));
    ASSERT_TRUE(h.Tap("btn_SettingsRateUs"));
    // The handler holds a reference to the local list, so it is removed before the list goes out
    // of scope.
    Platform::LinkOpener::SetHandler({});
    Orlo::Core::Settings::Clear();
    // Three taps but two entries: the file address never reached the handler.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
    EXPECT_EQ(opened[1], "https://games.example.org/list");
}

TEST_F(SettingsTest, SharingSavesTheScreenCopiesTheTextAndSaysSo) {
    const std::filesystem::path file = HornRush::HR_SettingsScript::SharedImagePath();
    ASSERT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(h.Tap("btn_SettingsShare"));
    h.Frames(1);
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto firstWrite = std::filesystem::last_write_time(file);
    EXPECT_TRUE(Shown(h, "CopiedNotice"));
    const std::string text = Platform::Clipboard::Text();
    EXPECT_EQ(text.rfind("Hey! Can you beat my score at Horn Rush?\n\nAndroid : https://", 0), 0u) << text;
    const auto socials = ScreenTests::Reports::Named("social");
    ASSERT_EQ(socials.size(), 1u);
    h.Seconds(2.0);
    EXPECT_FALSE(Shown(h, "CopiedNotice"));

    // Sharing again replaces the picture.
    std::filesystem::last_write_time(file, firstWrite - std::chrono::hours(1));
    // With the picture dated back an hour, a rewrite shows as a newer time even if both shares
    // fall within one file-system clock tick.
    ASSERT_TRUE(h.Tap("btn_SettingsShare"));
    h.Frames(1);
    EXPECT_GT(std::filesystem::last_write_time(file), firstWrite - std::chrono::hours(1));
}

TEST_F(SettingsTest, CloseHidesTheScreen) {
    ASSERT_TRUE(h.Tap("btn_SettingsClose"));
    EXPECT_FALSE(Shown(h, "SettingsScreen"));
    EXPECT_EQ(Playing(&MyGameManager::ButtonTapSound), 1);
}

}  // namespace
