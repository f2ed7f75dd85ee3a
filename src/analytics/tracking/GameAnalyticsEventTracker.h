#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/core/ParameterSource.h"
#include "framework/core/ParamDict.h"

namespace Platform {
class World;
}

namespace Velmora::Analytics {

// The one place where the game reports what happens: it starts analytics for the platform and the
// game product, counts launches and sessions for both, turns background, foreground and quit into
// session ends and starts, and offers one Log... operation per kind of game event. Every report is
// one-way.
//
// What the game calls, and when:
//   StartTracking("Horn Rush", "qhx", HornRush::EventParameterMapping::GetParameterValue)
//                                 once at start-up, when the game manager is created. With a World
//                                 running, it also puts the node "GameAnalyticsEventTracker" there
//                                 (it survives scene loads; its component passes focus and quit on
//                                 as OnApplicationFocus / OnApplicationQuit) and the SDK frame system.
//   Log...                        as the screens and the match report their moments
class GameAnalyticsEventTracker {
public:
    using Text = std::optional<std::string>;

    // Event names.
    static constexpr const char* round_starting = "round_starting";
    static constexpr const char* round_ending = "round_end";
    static constexpr const char* social = "social";
    static constexpr const char* profile = "profile";
    static constexpr const char* ui_open = "ui_open";
    static constexpr const char* unlock_feature = "unlock_feature";
    static constexpr const char* get_card = "get_card";
    static constexpr const char* ftue = "ftue";
    static constexpr const char* ftue_skip = "ftue_skip";
    static constexpr const char* ftue_completed = "ftue_completed";
    static constexpr const char* first_launch = "first_launch";
    static constexpr const char* d1_retained = "d1_retained";
    static constexpr const char* d3_retained = "d3_retained";
    static constexpr const char* d7_retained = "d7_retained";
    static constexpr const char* d14_retained = "d14_retained";
    static constexpr const char* d30_retained = "d30_retained";
    static constexpr const char* inter_ad_watched = "inter_ad_watched";
    static constexpr const char* incent_ad_watched = "incent_ad_watched";
    static constexpr const char* session_start = "session_start";
    static constexpr const char* session_end = "session_end";
    static constexpr const char* player_attr = "player_attr";

    // Round parameter names. "round_start_tyoe" is the name the dashboards receive.
    static constexpr const char* round_adult_players_key = "round_adult_players";
    static constexpr const char* round_underage_players_key = "round_underage_players";
    static constexpr const char* round_bot_players_key = "round_bot_players";
    static constexpr const char* round_total_players_key = "round_total_players";
    static constexpr const char* round_mode_key = "round_mode";
    static constexpr const char* round_start_type_key = "round_start_tyoe";
    static constexpr const char* level_first_play_key = "level_first_play";
    static constexpr const char* round_id_key = "round_id";
    static constexpr const char* round_result_key = "round_result";
    static constexpr const char* round_score_key = "round_score";
    static constexpr const char* round_star_key = "round_star";
    static constexpr const char* xp_value_key = "xp_value";
    static constexpr const char* gc_key = "gc";
    static constexpr const char* pc_key = "pc";
    static constexpr const char* sc_key = "sc";
    static constexpr const char* level_grp_key = "level_group";
    static constexpr const char* level_key = "level";
    static constexpr const char* round_equip_key = "round_equip";

    // The process-wide tracker; creating it subscribes HandleAttributionLoaded to the attribution
    // manager, which creates that manager (and starts the attribution service) if need be.
    static GameAnalyticsEventTracker& Instance();

    // The tracked game product: empty before StartTracking and after StopTracking.
    static inline Text ProductName;

    static void LogRoundStarted(const std::string& productName, const Text& roundId, const Text& roundMode,
                                const Text& roundStartType, std::int32_t round_adult_players,
                                std::int32_t round_underage_players, std::int32_t round_bot_players,
                                bool level_first_play, std::int32_t basicCurrSpentAmt,
                                std::int32_t premCurrSpentAmt, std::int32_t velmCurrSpentAmt,
                                const Text& levelGrp, const Text& level, const Text& roundEquip);
    static void LogRoundEnded(const std::string& productName, const Text& roundId, const Text& roundMode,
                              const Text& roundStartType, std::int32_t round_adult_players,
                              std::int32_t round_underage_players, std::int32_t round_bot_players,
                              bool level_first_play, const Text& round_result, std::int32_t roundScore,
                              std::int32_t roundStar, std::int32_t xpValueAdded,
                              std::int32_t basicCurrSpentAmt, std::int32_t premCurrSpentAmt,
                              std::int32_t velmCurrSpentAmt, const Text& levelGrp, const Text& level,
                              const Text& roundEquip);
    static void LogSocial(const std::string& productName, const Text& socialAction,
                          const Text& socialChannel);
    static void LogProfile(const std::string& productName, const Text& uiType, const Text& uiName,
                           const Text& profileAction);
    static void LogUIOpen(const std::string& productName, const Text& uiType, const Text& uiName);
    static void LogUnlockFeature(const std::string& productName, const Text& featureName);
    static void LogGetCard(const std::string& productName, const Text& cardName);
    static void LogFTUE(const std::string& productName, std::int32_t ftueStepNumber, const Text& ftueStepName,
                        float ftueVersion);
    static void LogFTUESkip(const std::string& productName, std::int32_t ftueStepNumber,
                            const Text& ftueStepName, float ftueVersion);
    static void LogFTUECompleted(const std::string& productName);
    static void LogFirstLaunch(const std::string& productName);
    static void LogSessionStarted(const std::string& productName);
    static void LogSessionEnded(const std::string& productName);
    static void LogGameStarted(const std::string& productName);
    static void LogGameEnded(const std::string& productName);
    static void LogPlayerAttribution(const std::string& productName);
    static void HandleAttributionLoaded(const Orlo::Core::ParamDict& attrDict);
    static void TriggerInterWatched();
    static void TriggerIncentAdWatched();
    static void TriggerDaysSinceInstallUpdate(std::int32_t daySinceInstall);
    static void SetUserId(const std::optional<std::string>& userId);

    static void StartTracking(const std::string& _productName, const std::string& appCode,
                              const Orlo::Analytics::ParameterSource& paramConverter);
    static void StopTracking();
    static void Init();
    static void TriggerGameLaunch(const std::optional<std::string>& productName);
    static void TriggerAppInForeground(const std::optional<std::string>& productName, bool isInForeground);
    static void LogApplicationQuit(const std::optional<std::string>& productName);

    // Hooks the tracker into a running world: its node with the focus and quit forwarding, and the
    // SDKs' per-frame tick. Does nothing the second time.
    static void AttachTo(Platform::World& world);

    // The app's notifications, passed on with ProductName.
    static void OnApplicationFocus(bool hasFocus) { TriggerAppInForeground(ProductName, hasFocus); }
    static void OnApplicationQuit() { LogApplicationQuit(ProductName); }

    ~GameAnalyticsEventTracker();
    GameAnalyticsEventTracker(const GameAnalyticsEventTracker&) = delete;
    GameAnalyticsEventTracker& operator=(const GameAnalyticsEventTracker&) = delete;

private:
    GameAnalyticsEventTracker();

    // The platform product's launch has been counted in this process.
    static inline bool _IsInitialized = false;
};

}  // namespace Velmora::Analytics
