#pragma once

#include <array>
#include <string>

namespace HornRush {

// The game's static constants. The push service's ids are deployment settings with built-in
// defaults ("push.app_id", "push.sender_id" in the settings file).
class GameConfig {
public:
    // The game product's name: its store and its analytics events.
    static inline const std::string APP_NAME = "Horn Rush";

    static inline const std::string BundleVersion = "1.300";
    static inline const std::string BundleVersionCode = "11";

    // A 36-character lower-case UUID.
    static std::string PushAppId();
    // A 12-digit decimal number.
    static std::string PushSenderId();
    static constexpr const char* kPushAppIdSetting = "push.app_id";
    static constexpr const char* kPushSenderIdSetting = "push.sender_id";

    // Screen names reported when a screen opens.
    static inline const std::string ScreenName_Main = "qhr_main_menu";
    static inline const std::string ScreenName_Vs = "qhr_select_game_mode";
    static inline const std::string ScreenName_InGame = "qhr_action_phase";
    static inline const std::string ScreenName_GameOver = "qhr_post_action_phase";

    // Tutorial step names; step k is entry k - 1.
    static inline const std::array<std::string, 10> listTutorial = {
        "qhr_01_ppup_game_intro",
        "qhr_02_ppup_mana_mech_intro",
        "qhr_03_prompt_obj_destroy_enemy_base",
        "qhr_04_prompt_how_to_send_bulls",
        "qhr_05_event_battle_complete_1",
        "qhr_06_scrn_new_card_level_over_1",
        "qhr_07_scrn_play_again_1",
        "qhr_08_event_battle_complete_2",
        "qhr_09_scrn_new_card_level_over_1",
        "qhr_10_scrn_play_again_2",
    };

    // Analytics parameter names that double as profile keys in the game store.
    static inline const std::string Param_DaysPlayed = "qhr_days_played";
    static inline const std::string Param_TotalTime = "qhr_total_time";
    static inline const std::string Param_TotalRounds = "qhr_total_rounds";
    static inline const std::string Param_LastSessionDate = "qhr_last_session_date";
    static inline const std::string Param_TotalLk7dSess = "qhr_total_lk_7d_sess";
};

}  // namespace HornRush
