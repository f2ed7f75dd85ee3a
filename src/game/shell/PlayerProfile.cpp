/*
 * Maps each persistent property to one key of the local store opened under the app name. Getters
 * with a default go through the four helpers below, so even a plain read can write to the store;
 * setters write straight through. Dates are converted to Unix seconds on the way in and back on
 * the way out. The tutorial flag is the one property that repairs itself from another property,
 * the tutorial index.
 */
#include "game/shell/PlayerProfile.h"

#include <string_view>

#include "framework/storage/LocalStorage.h"
#include "framework/util/Util.h"
#include "game/shell/GameConfig.h"
#include "game/shell/LocalStorageKeys.h"
#include "platform/clock/Clock.h"

namespace HornRush {

namespace {

using Orlo::Core::LocalStorage;

// The read-with-default rule: an absent key first gets its default, then the value is read. A
// value of the wrong kind (a damaged or hand-edited file) counts as absent, so it is replaced by
// the default at once and the game goes on.
std::int32_t IntWithDefault(LocalStorage& store, std::string_view key, std::int32_t defaultValue) {
    if (const std::optional<std::int32_t> value = store.ReadInt(key)) {
        return *value;
    }
    store.SetInt(key, defaultValue);
    return defaultValue;
}

// Booleans are read through the integer reader, so this relies on true being stored as 1. Any
// other readable number, such as 2, gives false and stays in the store; only an absent or
// unreadable value is replaced by the default.
bool BoolWithDefault(LocalStorage& store, std::string_view key, bool defaultValue) {
    if (const std::optional<std::int32_t> value = store.ReadInt(key)) {
        return *value == 1;
    }
    store.SetBool(key, defaultValue);
    return defaultValue;
}

// Only a missing key gets the default here. There is no check of the value's kind as in the
// numeric helpers: a key that is present goes straight to GetStringOrDefault.
std::string StringWithDefault(LocalStorage& store, std::string_view key, const std::string& defaultValue) {
    if (!store.HasKey(key)) {
        store.SetString(key, defaultValue);
    }
    return store.GetStringOrDefault(key);
}

// The 64-bit counterpart of IntWithDefault, needed for Unix seconds, which outgrow a signed 32-bit
// integer.
std::int64_t LongWithDefault(LocalStorage& store, std::string_view key, std::int64_t defaultValue) {
    if (const std::optional<std::int64_t> value = store.ReadLong(key)) {
        return *value;
    }
    store.SetLong(key, defaultValue);
    return defaultValue;
}

// SetDay compares with a strict greater-than, so a list of exactly 120 entries still grows to 121,
// and trimming starts with the call after that.
constexpr std::size_t kMaxDaysBeforeTrim = 120;

}  // namespace

// Callers often pass *Store() straight into a helper. The temporary shared pointer lives until the
// end of that full expression, so the reference stays valid during the call; do not keep such a
// reference for a later statement.
std::shared_ptr<LocalStorage> PlayerProfile::Store() {
    return LocalStorage::GetLocalStorage(GameConfig::APP_NAME);
}

bool PlayerProfile::isTutorailMode() {
    auto store = Store();
    // True only when the key is there but does not read as an integer. An absent key skips this
    // branch and gets the plain default further down.
    if (store->HasKey(LocalStorageKeys::IS_TUTORIAL) && !store->ReadInt(LocalStorageKeys::IS_TUTORIAL)) {
        // Unreadable: the tutorial's other half tells where the player is, since index 2 with the
        // tutorial still on is no state the game can play (it would wait for a third lesson).
        const bool inTutorial = iTutorailIndex() < 2;
        // Writing the answer back makes the flag readable again, so the next call takes the normal
        // path. With a damaged flag, index 2 stores false and index 1 stores true; if the index is
        // damaged as well, reading it resets it to 0 and the tutorial counts as on.
        store->SetBool(LocalStorageKeys::IS_TUTORIAL, inTutorial);
        return inTutorial;
    }
    // At this point the flag is either readable or absent, so the default applies to an absent one
    // only.
    return BoolWithDefault(*store, LocalStorageKeys::IS_TUTORIAL, true);
}
void PlayerProfile::SetisTutorailMode(bool value) {
    Store()->SetBool(LocalStorageKeys::IS_TUTORIAL, value);
}

std::int32_t PlayerProfile::iTutorailIndex() {
    return IntWithDefault(*Store(), LocalStorageKeys::TUTORIAL_COUNT, 0);
}
void PlayerProfile::SetiTutorailIndex(std::int32_t value) {
    Store()->SetInt(LocalStorageKeys::TUTORIAL_COUNT, value);
}

bool PlayerProfile::isProfileInit() {
    return Store()->ReadInt(LocalStorageKeys::IS_PROFILE_INIT).value_or(0) == 1;
}
void PlayerProfile::SetisProfileInit(bool value) {
    Store()->SetBool(LocalStorageKeys::IS_PROFILE_INIT, value);
}

// The default is the four-letter text "null", not a missing value, so code that wants to know
// whether a name was set has to compare with that text or ask isProfileInit.
std::string PlayerProfile::PlayerName() {
    return StringWithDefault(*Store(), LocalStorageKeys::PLAYER_NAME, "null");
}
void PlayerProfile::SetPlayerName(const std::string& value) {
    Store()->SetString(LocalStorageKeys::PLAYER_NAME, value);
}

std::int32_t PlayerProfile::AvatarIndex() {
    return IntWithDefault(*Store(), LocalStorageKeys::AVATAR_INDEX, 1);
}
void PlayerProfile::SetAvatarIndex(std::int32_t value) {
    Store()->SetInt(LocalStorageKeys::AVATAR_INDEX, value);
}

std::int32_t PlayerProfile::Crown() {
    return IntWithDefault(*Store(), LocalStorageKeys::PLAYER_CROWN, 0);
}
void PlayerProfile::SetCrown(std::int32_t value) {
    Store()->SetInt(LocalStorageKeys::PLAYER_CROWN, value);
}

bool PlayerProfile::SoundFX() {
    return BoolWithDefault(*Store(), LocalStorageKeys::SOUND_FX, true);
}
void PlayerProfile::SetSoundFX(bool value) {
    Store()->SetBool(LocalStorageKeys::SOUND_FX, value);
}

bool PlayerProfile::Music() {
    return BoolWithDefault(*Store(), LocalStorageKeys::MUSIC, true);
}
void PlayerProfile::SetMusic(bool value) {
    Store()->SetBool(LocalStorageKeys::MUSIC, value);
}

std::string PlayerProfile::last_round_result() {
    return StringWithDefault(*Store(), "last_round_result", "null");
}
void PlayerProfile::Setlast_round_result(const std::string& value) {
    Store()->SetString("last_round_result", value);
}

std::int32_t PlayerProfile::iTotal_Sess() {
    return IntWithDefault(*Store(), LocalStorageKeys::TOTAL_SESS, 1);
}
void PlayerProfile::SetiTotal_Sess(std::int32_t value) {
    Store()->SetInt(LocalStorageKeys::TOTAL_SESS, value);
}

std::int32_t PlayerProfile::GAME_WAS_LAUNCHED() {
    return IntWithDefault(*Store(), "GAME_WAS_LAUNCHED", 1);
}
void PlayerProfile::SetGAME_WAS_LAUNCHED(std::int32_t value) {
    Store()->SetInt("GAME_WAS_LAUNCHED", value);
}

std::int32_t PlayerProfile::iDaysPlayed() {
    return IntWithDefault(*Store(), GameConfig::Param_DaysPlayed, 1);
}
void PlayerProfile::SetiDaysPlayed(std::int32_t value) {
    Store()->SetInt(GameConfig::Param_DaysPlayed, value);
}

std::int32_t PlayerProfile::iTotalTime() {
    return IntWithDefault(*Store(), GameConfig::Param_TotalTime, 1);
}
void PlayerProfile::SetiTotalTime(std::int32_t value) {
    Store()->SetInt(GameConfig::Param_TotalTime, value);
}

std::int32_t PlayerProfile::iTotalRounds() {
    return IntWithDefault(*Store(), GameConfig::Param_TotalRounds, 1);
}
void PlayerProfile::SetiTotalRounds(std::int32_t value) {
    Store()->SetInt(GameConfig::Param_TotalRounds, value);
}

// The default of 1 reads as one second after the Unix epoch, so a player without a stored session
// gets a date far in the past rather than the current one.
Platform::DateTime PlayerProfile::Last_Session_Date() {
    return Orlo::Util::FromUnixTimestamp(LongWithDefault(*Store(), GameConfig::Param_LastSessionDate, 1));
}
void PlayerProfile::SetLast_Session_Date(const Platform::DateTime& value) {
    Store()->SetLong(GameConfig::Param_LastSessionDate, Orlo::Util::ToUnixTimestamp(value));
}

Platform::DateTime PlayerProfile::InstalledDate() {
    return Orlo::Util::FromUnixTimestamp(
        Store()->ReadLong(LocalStorageKeys::INSTALLED_DATE).value_or(Orlo::Core::LocalStorage::DEFAULT_LONG));
}
void PlayerProfile::SetInstalledDate(const Platform::DateTime& value) {
    Store()->SetLong(LocalStorageKeys::INSTALLED_DATE, Orlo::Util::ToUnixTimestamp(value));
}

std::int32_t PlayerProfile::PlayerLevel() {
    return IntWithDefault(*Store(), LocalStorageKeys::PLAYER_LEVEL, 1);
}

std::int32_t PlayerProfile::Trophy() {
    return IntWithDefault(*Store(), LocalStorageKeys::PLAYER_TROPHY, 0);
}

std::optional<std::string> PlayerProfile::PlayerAvatar() {
    auto store = Store();
    if (!store->HasKey(LocalStorageKeys::PLAYER_AVATAR)) {
        store->SetString(LocalStorageKeys::PLAYER_AVATAR, std::nullopt);
    }
    // The stored null reads back as no value.
    return store->GetString(LocalStorageKeys::PLAYER_AVATAR);
}

// With the default index this gives "UserIcon_1". AvatarNickNameItemScript::IndexOf does the
// reverse and takes the number after the last underscore, so the two formats have to change
// together.
std::string PlayerProfile::AvatarImageName() {
    return "UserIcon_" + std::to_string(AvatarIndex());
}

// A missing list becomes an empty one, which lets SetDay append the first day without a special
// case.
std::vector<std::string> PlayerProfile::GetDay() {
    return Store()->GetStringArray(GameConfig::Param_TotalLk7dSess).value_or(std::vector<std::string>{});
}

// Days are kept as text, day 7 as "7", and the whole list is written back each time. Duplicates
// are not filtered: two calls with the same day add two entries.
void PlayerProfile::SetDay(std::int32_t day) {
    std::vector<std::string> days = GetDay();
    if (days.size() > kMaxDaysBeforeTrim) {
        days.pop_back();
    }
    days.push_back(std::to_string(day));
    Store()->SetStringArray(GameConfig::Param_TotalLk7dSess, days);
}

// The function-local static takes the clock time at the first call, not at program start. It is
// returned by reference, so callers update the timestamp by assigning to the result.
Platform::DateTime& PlayerProfile::LAST_ON_FOCUS_TIMESTAMP() {
    static Platform::DateTime timestamp = Platform::Clock::LocalNow();
    return timestamp;
}

}  // namespace HornRush
