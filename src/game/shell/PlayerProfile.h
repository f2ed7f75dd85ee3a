#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/scene/Ref.h"

namespace Orlo::Core {
class LocalStorage;
}

namespace Platform {
class Node;
}

namespace HornRush {

// The player's persistent record in the game store, plus the mode, round and screen state of the
// running process. Every persistent read and write goes to the store at once; nothing is cached.
// A property with a default writes that default the first time it is read while absent.
// Setters are named "Set" followed by the property's exact name.
class PlayerProfile {
public:
    PlayerProfile() = delete;

    // --- Persistent record ---------------------------------------------------------------
    static bool isTutorailMode();  // default true
    static void SetisTutorailMode(bool value);
    static std::int32_t iTutorailIndex();  // default 0
    static void SetiTutorailIndex(std::int32_t value);
    static bool isProfileInit();  // no default: false while absent, nothing written
    static void SetisProfileInit(bool value);
    static std::string PlayerName();  // default "null"
    static void SetPlayerName(const std::string& value);
    static std::int32_t AvatarIndex();  // default 1
    static void SetAvatarIndex(std::int32_t value);
    static std::int32_t Crown();  // default 0
    static void SetCrown(std::int32_t value);
    static bool SoundFX();  // default true
    static void SetSoundFX(bool value);
    static bool Music();  // default true
    static void SetMusic(bool value);
    static std::string last_round_result();  // default "null"
    static void Setlast_round_result(const std::string& value);
    static std::int32_t iTotal_Sess();  // default 1
    static void SetiTotal_Sess(std::int32_t value);
    static std::int32_t GAME_WAS_LAUNCHED();  // default 1
    static void SetGAME_WAS_LAUNCHED(std::int32_t value);
    static std::int32_t iDaysPlayed();  // default 1
    static void SetiDaysPlayed(std::int32_t value);
    static std::int32_t iTotalTime();  // seconds, default 1
    static void SetiTotalTime(std::int32_t value);
    static std::int32_t iTotalRounds();  // default 1
    static void SetiTotalRounds(std::int32_t value);
    // Stored as Unix seconds (UTC); default 1.
    static Platform::DateTime Last_Session_Date();
    static void SetLast_Session_Date(const Platform::DateTime& value);
    // Stored as Unix seconds (UTC); the Unix epoch while absent, nothing written.
    static Platform::DateTime InstalledDate();
    static void SetInstalledDate(const Platform::DateTime& value);
    static std::int32_t PlayerLevel();                 // default 1
    static std::int32_t Trophy();                      // default 0
    static std::optional<std::string> PlayerAvatar();  // default null
    static constexpr std::int32_t GroupId() { return 1; }

    // "UserIcon_" followed by AvatarIndex.
    static std::string AvatarImageName();

    // The days of month of the sessions, oldest first; empty when none were stored.
    static std::vector<std::string> GetDay();
    // Appends the day; a list already longer than 120 entries first loses its last entry.
    static void SetDay(std::int32_t day);

    // --- Process state (never persisted) ---------------------------------------------------
    static inline bool isAIMode = false;
    static inline bool isLiveMode = false;
    static inline std::string round_type = "vs_bot";
    static inline std::string round_start_type = "new";
    static inline std::int32_t round_Id = 0;
    static inline std::string round_result = "null";
    static inline std::int32_t round_star = 0;
    static inline std::optional<std::string> ui_type;
    static inline std::optional<std::string> ui_name;
    static inline std::int32_t ftue_step_no = 0;
    static inline std::optional<std::string> ftue_step_name;
    static inline float ftue_version = 1.1f;
    static inline std::optional<std::string> OppPlayerName;
    static inline std::optional<std::string> OppAvatarImageName;
    // The lane the local player last played into; the computer opponent reads and clears it.
    static inline Platform::Ref<Platform::Node> goPlayerLastLane;
    // Local date and time of the last focus gain; the moment of first use until then.
    static Platform::DateTime& LAST_ON_FOCUS_TIMESTAMP();

private:
    static std::shared_ptr<Orlo::Core::LocalStorage> Store();
};

}  // namespace HornRush
