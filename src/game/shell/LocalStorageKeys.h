/*
 * Holds the texts under which profile values are kept in the game store. They are part of the
 * saved data: change one and values stored under the old text are no longer found.
 */
#pragma once

#include <string>

namespace HornRush {

// Names of the player-profile keys in the game store.
class LocalStorageKeys {
public:
    static inline const std::string IS_TUTORIAL = "is_tutorial";
    static inline const std::string TUTORIAL_COUNT = "tutorial_count";
    static inline const std::string IS_PROFILE_INIT = "is_profile_init_v1";
    static inline const std::string PLAYER_NAME = "player_name";
    static inline const std::string AVATAR_INDEX = "avatar_index";
    static inline const std::string PLAYER_CROWN = "player_crown";
    static inline const std::string SOUND_FX = "sound_fx";
    static inline const std::string MUSIC = "music";
    static inline const std::string TOTAL_SESS = "TOTAL_SESS";
    // MyGameInitializer writes this only while the key is absent, so a changed text would record a
    // new install date for existing players.
    static inline const std::string INSTALLED_DATE = "InstalledDateKey";
    static inline const std::string PLAYER_LEVEL = "player_level";
    static inline const std::string PLAYER_TROPHY = "player_trophy";
    static inline const std::string PLAYER_AVATAR = "player_avatar";
};

}  // namespace HornRush
