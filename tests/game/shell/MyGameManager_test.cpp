/*
 * Boots the game's shell in a test harness and checks effects, menu music, play statistics, the
 * install date and the splash. LoadManager loads a scene holding only the bootstrap and steps one
 * frame, after which the manager instance is available. Tests then change profile settings, move
 * the virtual clock or send focus changes, and read the outcome from the audio sources, the
 * profile and the store.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/storage/LocalStorage.h"
#include "game/shell/GameConfig.h"
#include "game/shell/HR_SplashScript.h"
#include "game/shell/MyGameInitializer.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/SplashScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "platform/scene/SceneRegistry.h"
#include "support/Harness.h"

using HornRush::MyGameManager;
using HornRush::PlayerProfile;

namespace {

// A scene with only the bootstrap, as every scene of the game carries it.
void RegisterBootstrapScene() {
    // The function is kept and run on each load of the scene, so loading "Bootstrap" again adds a
    // fresh initializer, as a real scene change would.
    Platform::SceneRegistry::Register(
        "Bootstrap", [](Platform::World& world) { HornRush::ShellTemplates::AddInitializer(world); });
}

MyGameManager& LoadManager(TestSupport::Harness& h) {
    RegisterBootstrapScene();
    EXPECT_TRUE(h.Load("Bootstrap"));
    h.Frames(1);
    MyGameManager* manager = MyGameManager::Instance();
    // Throws because GoogleTest's ASSERT macros work only in functions returning void; going on
    // would dereference null.
    if (manager == nullptr) {
        throw std::runtime_error("no game manager");
    }
    return *manager;
}

// Noon by default, which keeps the calendar date the same in time zones less than twelve hours
// from UTC.
std::int64_t Utc(int year, int month, int day, int hour = 12) {
    return Platform::DateTime::FromCivil(year, month, day, hour, 0, 0, 0, Platform::DateTimeKind::Utc)
        .UnixMilliseconds();
}

}  // namespace

TEST(MyGameManager, EffectsTakeTheFirstIdleSourceButNeverTheLast) {
    TestSupport::Harness h;
    MyGameManager& manager = LoadManager(h);
    ASSERT_EQ(manager.m_AudioSource.size(),
              static_cast<std::size_t>(HornRush::ShellTemplates::kEffectSources));
    // A pool of four whose first three are busy drops the effect although the fourth is idle.
    manager.m_AudioSource.resize(4);
    // Looping keeps these three busy however short the clip is.
    for (int i = 0; i < 3; ++i) {
        manager.m_AudioSource[static_cast<std::size_t>(i)]->SetClip(manager.MenuSound);
        manager.m_AudioSource[static_cast<std::size_t>(i)]->SetLoop(true);
        manager.m_AudioSource[static_cast<std::size_t>(i)]->Play();
    }
    manager.PlaySoundFX(manager.Crown_Collect, false);
    EXPECT_FALSE(manager.m_AudioSource[3]->IsPlaying());
    // Once one is free it takes the effect.
    manager.m_AudioSource[1]->Stop();
    manager.PlaySoundFX(manager.Crown_Collect, false);
    EXPECT_TRUE(manager.m_AudioSource[1]->IsPlaying());
    EXPECT_EQ(manager.m_AudioSource[1]->Clip(), manager.Crown_Collect);
    // The source was left looping above, so PlaySoundFX has to write the loop flag each time it
    // reuses one, not only when it is true.
    EXPECT_FALSE(manager.m_AudioSource[1]->Loop());
}

TEST(MyGameManager, NothingPlaysWithEffectsOff) {
    TestSupport::Harness h;
    MyGameManager& manager = LoadManager(h);
    PlayerProfile::SetSoundFX(false);
    manager.PlaySoundFX(manager.bull_Collide, false);
    // Play is given a pointer to member and finds the clip on the current manager itself; this
    // path must obey the setting too.
    MyGameManager::Play(&MyGameManager::Timer_buzzer);
    for (const Platform::AudioSource* source : manager.m_AudioSource) {
        EXPECT_FALSE(source->IsPlaying());
        // A null clip shows that the setting is checked before a source is touched, not merely
        // that nothing is heard.
        EXPECT_EQ(source->Clip(), nullptr);
    }
}

TEST(MyGameManager, EveryCatalogueClipIsPackaged) {
    TestSupport::Harness h;
    MyGameManager& m = LoadManager(h);
    // Holds the addresses of the clip fields, written out by hand: a clip added to the manager is
    // checked only once it is listed here.
    for (const auto* clip :
         {&m.MenuSound,          &m.bull_Collide,       &m.bull_Collide_Heavy, &m.ButtonTapSound,
          &m.card_Select,        &m.HealthyDemageSound, &m.spawn_heavyBulls_6, &m.spawn_heavyBulls_4,
          &m.spawn_heavyBulls_3, &m.spawn_heavyBulls_2, &m.spawn_heavyBulls_1, &m.StartTheGameSound,
          &m.VectorySound,       &m.VictoryCheers,      &m.LossSound,          &m.LossCheers,
          &m.Crown_Collect,      &m.boostPup_deploySfx, &m.boostPup_buffSfx,   &m.OneSecondSFX,
          &m.Timer_buzzer}) {
        EXPECT_NE(*clip, nullptr);
    }
}

TEST(MyGameManager, MenuMusicStartsOnceAndStops) {
    TestSupport::Harness h;
    MyGameManager& manager = LoadManager(h);
    // With music off the flag must stay false as well; if it were set, the start after music is
    // turned on would count as already playing and do nothing.
    PlayerProfile::SetMusic(false);
    manager.StartMenuMusic();
    EXPECT_FALSE(manager.m_bIsMenuMusicPlaying);
    EXPECT_FALSE(manager.musicSource->IsPlaying());

    PlayerProfile::SetMusic(true);
    manager.StartMenuMusic();
    EXPECT_TRUE(manager.m_bIsMenuMusicPlaying);
    EXPECT_TRUE(manager.musicSource->IsPlaying());
    EXPECT_FLOAT_EQ(manager.musicSource->Volume(), 0.5f);
    EXPECT_EQ(manager.musicSource->Clip(), manager.MenuSound);
    // Already playing: a second start leaves the track alone (the volume set meanwhile stays).
    manager.musicSource->SetVolume(0.2f);
    manager.StartMenuMusic();
    EXPECT_FLOAT_EQ(manager.musicSource->Volume(), 0.2f);
    // Flag and source have to change together, since the flag decides whether a later start does
    // anything.
    manager.StopMenuMusic();
    EXPECT_FALSE(manager.m_bIsMenuMusicPlaying);
    EXPECT_FALSE(manager.musicSource->IsPlaying());
}

TEST(MyGameManager, FocusCountsSessionsDaysAndTime) {
    TestSupport::Harness h;
    // A fresh install on the 1st of a month: the launch day reads 1 by default, so no new day.
    Platform::Clock::SetVirtual(Utc(2026, 3, 1));
    MyGameManager& manager = LoadManager(h);
    // Read after the load, so the checks below compare differences and do not depend on what the
    // counters start from.
    const int sessions = PlayerProfile::iTotal_Sess();
    const int days = PlayerProfile::iDaysPlayed();
    h.World().SendApplicationFocus(true);
    EXPECT_EQ(PlayerProfile::iTotal_Sess(), sessions + 1);
    EXPECT_EQ(PlayerProfile::iDaysPlayed(), days);

    // 90.9 s later focus goes: 90 whole seconds are added.
    const int time = PlayerProfile::iTotalTime();
    Platform::Clock::AdvanceVirtual(90900);
    // This value lives only in the process; losing focus is what copies it into the stored
    // last_round_result.
    PlayerProfile::round_result = "win";
    h.World().SendApplicationFocus(false);
    EXPECT_EQ(PlayerProfile::iTotalTime(), time + 90);
    EXPECT_EQ(PlayerProfile::last_round_result(), "win");

    // The same day again: a session, no day; the next day: both.
    h.World().SendApplicationFocus(true);
    EXPECT_EQ(PlayerProfile::iTotal_Sess(), sessions + 2);
    EXPECT_EQ(PlayerProfile::iDaysPlayed(), days);
    Platform::Clock::SetVirtual(Utc(2026, 3, 2));
    // No loss of focus comes in between: gaining focus alone counts the new day.
    h.World().SendApplicationFocus(true);
    EXPECT_EQ(PlayerProfile::iDaysPlayed(), days + 1);
    // Holds the day of the month, so 2 March gives 2.
    EXPECT_EQ(PlayerProfile::GAME_WAS_LAUNCHED(), 2);
    // The clock counts milliseconds, the store whole seconds, hence the division by 1000.
    EXPECT_EQ(Orlo::Core::LocalStorage::GetLocalStorage(HornRush::GameConfig::APP_NAME)
                  ->GetLong(HornRush::GameConfig::Param_LastSessionDate),
              Utc(2026, 3, 2) / 1000);
    (void)manager;
}

TEST(MyGameInitializer, InstallDateOnceAndOneManagerAcrossScenes) {
    TestSupport::Harness h;
    Platform::Clock::SetVirtual(Utc(2026, 5, 7));
    LoadManager(h);
    auto store = Orlo::Core::LocalStorage::GetLocalStorage(HornRush::GameConfig::APP_NAME);
    // The bootstrap wrote the date during the load, in seconds.
    EXPECT_EQ(store->GetLong("InstalledDateKey"), Utc(2026, 5, 7) / 1000);
    MyGameManager* first = MyGameManager::Instance();

    // Another scene with its own bootstrap finds the manager (it survived the load) and makes none.
    Platform::Clock::SetVirtual(Utc(2026, 5, 9));
    ASSERT_TRUE(h.World().LoadSceneNow("Bootstrap"));
    h.Frames(1);
    EXPECT_EQ(MyGameManager::Instance(), first);
    // Counting nodes by name catches a duplicate that Instance() alone would not show.
    EXPECT_EQ(h.World().FindAll(HornRush::MyGameInitializer::kGameManagerName).size(), 1u);
    EXPECT_EQ(h.World().FindAll(HornRush::MyGameInitializer::kConnectorName).size(), 1u);
    // Still 7 May although the second bootstrap ran on 9 May: an existing date is not overwritten.
    EXPECT_EQ(store->GetLong("InstalledDateKey"), Utc(2026, 5, 7) / 1000);
}

TEST(HR_SplashScript, TapOrTimerLoadsTheMenuOnce) {
    struct Case {
        bool tap;
    };
    // Harness and counter are made anew inside the loop, so neither run sees the other's loads.
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.tap);
        TestSupport::Harness h;
        int menuLoads = 0;
        // Stands in for the real menu and counts how often it is built.
        Platform::SceneRegistry::Register("HR_MainMenu", [&menuLoads](Platform::World& world) {
            ++menuLoads;
            world.CreateNode("Menu");
        });
        HornRush::SplashScene::Register();
        ASSERT_TRUE(h.Load(HornRush::SplashScene::kName));
        h.Seconds(0.5);
        if (c.tap) {
            ASSERT_TRUE(h.Tap("m_Bg"));
            h.Frames(2);
            EXPECT_EQ(menuLoads, 1);
        } else {
            EXPECT_EQ(menuLoads, 0);
            // The timer has not fired at 0.5 s and must have done so by 0.5 + 1.6 = 2.1 s.
            h.Seconds(1.6);
            EXPECT_EQ(menuLoads, 1);
        }
        // Runs well past the time the timer was due, so a timer still active after the tap would
        // show up as a second load.
        h.Seconds(3.0);
        EXPECT_EQ(menuLoads, 1);
        EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
    }
}
