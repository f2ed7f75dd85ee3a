/*
 * Checks the saved player profile, its process-only state and the game's constants. The profile's
 * functions are static and share one store, "Horn Rush", which the tests also read directly to see
 * what was written. ResetInstances plays the part of a restart: after it, values must come from
 * saved data. The tests of defaults need to begin with nothing stored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/storage/LocalStorage.h"
#include "game/shell/GameConfig.h"
#include "game/shell/PlayerProfile.h"
#include "platform/clock/DateTime.h"

using HornRush::GameConfig;
using HornRush::PlayerProfile;
using Orlo::Core::LocalStorage;

namespace {

// Asks for the store on each call instead of keeping a pointer, so a check made after
// ResetInstances sees the current instance.
std::shared_ptr<LocalStorage> Store() {
    return LocalStorage::GetLocalStorage("Horn Rush");
}

}  // namespace

TEST(PlayerProfile, FreshInstallReadsTheDefaultsAndStoresThem) {
    struct Case {
        const char* key;
        std::function<std::string()> read;
        std::string expected;
        bool stored;  // the read writes the default
    };
    // Wraps a number or bool getter as one that returns text, with true as "1" and false as "0".
    // The getter is captured by value because the wrapper outlives this call.
    const auto num = [](auto f) { return [f] { return std::to_string(f()); }; };
    // Two kinds of null appear: "null" is a real text used as a default, while "<null>" is this
    // test's mark for an absent value. Reading player_avatar gives no value and still creates its
    // key.
    const std::vector<Case> cases = {
        {"is_tutorial", num(PlayerProfile::isTutorailMode), "1", true},
        {"tutorial_count", num(PlayerProfile::iTutorailIndex), "0", true},
        {"is_profile_init_v1", num(PlayerProfile::isProfileInit), "0", false},
        {"player_name", PlayerProfile::PlayerName, "null", true},
        {"avatar_index", num(PlayerProfile::AvatarIndex), "1", true},
        {"player_crown", num(PlayerProfile::Crown), "0", true},
        {"sound_fx", num(PlayerProfile::SoundFX), "1", true},
        {"music", num(PlayerProfile::Music), "1", true},
        {"last_round_result", PlayerProfile::last_round_result, "null", true},
        {"TOTAL_SESS", num(PlayerProfile::iTotal_Sess), "1", true},
        {"GAME_WAS_LAUNCHED", num(PlayerProfile::GAME_WAS_LAUNCHED), "1", true},
        {"qhr_days_played", num(PlayerProfile::iDaysPlayed), "1", true},
        {"qhr_total_time", num(PlayerProfile::iTotalTime), "1", true},
        {"qhr_total_rounds", num(PlayerProfile::iTotalRounds), "1", true},
        {"qhr_last_session_date", [] { return PlayerProfile::Last_Session_Date().ToText(); },
         "1970-01-01 00:00:01", true},
        {"InstalledDateKey", [] { return PlayerProfile::InstalledDate().ToText(); }, "1970-01-01 00:00:00",
         false},
        {"player_level", num(PlayerProfile::PlayerLevel), "1", true},
        {"player_trophy", num(PlayerProfile::Trophy), "0", true},
        {"player_avatar", [] { return PlayerProfile::PlayerAvatar().value_or("<null>"); }, "<null>", true},
        {"qhr_total_lk_7d_sess", [] { return std::to_string(PlayerProfile::GetDay().size()); }, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Checked just before each read, so a getter that also wrote the key of a later row would
        // be caught there.
        ASSERT_FALSE(Store()->HasKey(c.key));
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(Store()->HasKey(c.key), c.stored);
        // The stored default survives a restart and reads the same.
        LocalStorage::ResetInstances();
        // For rows with stored = false nothing was saved, so this read has to arrive at the
        // default a second time.
        EXPECT_EQ(c.read(), c.expected);
    }
    EXPECT_EQ(PlayerProfile::AvatarImageName(), "UserIcon_1");
    EXPECT_EQ(PlayerProfile::GroupId(), 1);
}

TEST(PlayerProfile, SettersWriteThroughAtOnce) {
    PlayerProfile::SetAvatarIndex(7);
    // Crown starts from its default 0, so the sum stored is 3.
    PlayerProfile::SetCrown(PlayerProfile::Crown() + 3);
    PlayerProfile::SetPlayerName("Ana");
    PlayerProfile::SetisProfileInit(true);
    PlayerProfile::SetisTutorailMode(false);
    PlayerProfile::SetiTutorailIndex(2);
    PlayerProfile::SetMusic(false);
    PlayerProfile::SetInstalledDate(Platform::DateTime::FromCivil(2020, 1, 1));
    PlayerProfile::SetLast_Session_Date(Platform::DateTime::FromCivil(2021, 6, 2, 10, 30, 5));

    // From here on a setter that changed only memory would fail, because the values have to be
    // loaded again.
    LocalStorage::ResetInstances();
    EXPECT_EQ(PlayerProfile::AvatarImageName(), "UserIcon_7");
    EXPECT_EQ(PlayerProfile::Crown(), 3);
    EXPECT_EQ(PlayerProfile::PlayerName(), "Ana");
    EXPECT_TRUE(PlayerProfile::isProfileInit());
    EXPECT_FALSE(PlayerProfile::isTutorailMode());
    EXPECT_EQ(PlayerProfile::iTutorailIndex(), 2);
    EXPECT_FALSE(PlayerProfile::Music());
    // Never set in this test: turning music off must leave the effects setting at its default.
    EXPECT_TRUE(PlayerProfile::SoundFX());
    // 1 January 2020 is 18262 days after the epoch, and 18262 * 86400 = 1577836800 seconds.
    EXPECT_EQ(Store()->GetLong("InstalledDateKey"), 1577836800);
    EXPECT_EQ(PlayerProfile::InstalledDate().ToText(), "2020-01-01 00:00:00");
    EXPECT_EQ(PlayerProfile::Last_Session_Date().ToText(), "2021-06-02 10:30:05");
}

TEST(PlayerProfile, DayListKeepsAtMost121Entries) {
    EXPECT_TRUE(PlayerProfile::GetDay().empty());
    PlayerProfile::SetDay(5);
    PlayerProfile::SetDay(6);
    EXPECT_EQ(PlayerProfile::GetDay(), (std::vector<std::string>{"5", "6"}));
    // The list is kept as one text joined by commas.
    EXPECT_EQ(Store()->GetString("qhr_total_lk_7d_sess"), "5,6");

    // 120 entries: only appends.
    Store()->SetStringArray("qhr_total_lk_7d_sess", std::vector<std::string>(120, "1"));
    // 120 is still below the limit, so nothing is dropped and the list grows to 121.
    PlayerProfile::SetDay(9);
    auto days = PlayerProfile::GetDay();
    ASSERT_EQ(days.size(), 121u);
    EXPECT_EQ(days.back(), "9");
    // 121 entries: the last one goes, the new day is appended.
    PlayerProfile::SetDay(10);
    days = PlayerProfile::GetDay();
    ASSERT_EQ(days.size(), 121u);
    // The dropped entry is the newest, the "9" at index 120, not the oldest. Index 119 therefore
    // still holds an old "1" and the new day takes the last place.
    EXPECT_EQ(days[119], "1");
    EXPECT_EQ(days[120], "10");
}

// These are static values, so the test holds only if nothing earlier in the same process has left
// them changed.
TEST(PlayerProfile, ProcessStateStartsAtItsInitialValues) {
    EXPECT_FALSE(PlayerProfile::isAIMode);
    EXPECT_FALSE(PlayerProfile::isLiveMode);
    EXPECT_EQ(PlayerProfile::round_type, "vs_bot");
    EXPECT_EQ(PlayerProfile::round_start_type, "new");
    EXPECT_EQ(PlayerProfile::round_Id, 0);
    EXPECT_EQ(PlayerProfile::round_result, "null");
    EXPECT_EQ(PlayerProfile::round_star, 0);
    EXPECT_FALSE(PlayerProfile::ui_type.has_value());
    EXPECT_FALSE(PlayerProfile::ui_name.has_value());
    EXPECT_EQ(PlayerProfile::ftue_step_no, 0);
    EXPECT_FALSE(PlayerProfile::ftue_step_name.has_value());
    EXPECT_FLOAT_EQ(PlayerProfile::ftue_version, 1.1f);
    EXPECT_FALSE(PlayerProfile::OppPlayerName.has_value());
    EXPECT_TRUE(PlayerProfile::goPlayerLastLane.IsNull());
    // Nothing of it is written to the store.
    EXPECT_EQ(Store()->GetSerializedData().Size(), 0u);
    const Platform::DateTime first = PlayerProfile::LAST_ON_FOCUS_TIMESTAMP();
    // The function returns a reference, so assigning to the call changes the kept timestamp
    // itself.
    PlayerProfile::LAST_ON_FOCUS_TIMESTAMP() = first.AddSeconds(5);
    EXPECT_EQ(PlayerProfile::LAST_ON_FOCUS_TIMESTAMP(), first.AddSeconds(5));
}

TEST(GameConfig, ConstantsAndSettings) {
    // Pins version and build number together, in the form v1.300#11.
    EXPECT_EQ("v" + GameConfig::BundleVersion + "#" + GameConfig::BundleVersionCode, "v1.300#11");
    EXPECT_EQ(GameConfig::listTutorial.front(), "qhr_01_ppup_game_intro");
    EXPECT_EQ(GameConfig::listTutorial.back(), "qhr_10_scrn_play_again_2");
    const std::string appId = GameConfig::PushAppId();
    // Only the shape is checked: 36 characters, all lowercase hex digits or hyphens.
    // find_first_not_of gives npos when no other character occurs.
    ASSERT_EQ(appId.size(), 36u);
    EXPECT_EQ(appId.find_first_not_of("0123456789abcdef-"), std::string::npos);
    const std::string senderId = GameConfig::PushSenderId();
    // Twelve characters, digits only; the value itself is not pinned.
    ASSERT_EQ(senderId.size(), 12u);
    EXPECT_EQ(senderId.find_first_not_of("0123456789"), std::string::npos);
}
