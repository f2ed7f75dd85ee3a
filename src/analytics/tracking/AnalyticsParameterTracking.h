#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock/DateTime.h"
#include "platform/json/Value.h"

namespace Velmora::Analytics {

// The player's engagement history, one set of counters per product in that product's store
// (LocalStorage::GetLocalStorage(productName): the platform store for "Velmora", the game's own
// for any other name), and the values analytics events derive from it: age, segments, the
// sessions of the last seven days played.
//
// Time stamps are whole UTC seconds since 1970; 0 means "not yet". Absent keys read as 0.
class AnalyticsParameterTracking {
public:
    static constexpr const char* kFirstLaunch_Key = "first_launch";
    static constexpr const char* kInstallDate_Key = "install_date";
    static constexpr const char* kLastSessStartDate_Key = "last_sess_date";
    static constexpr const char* kPrevSessionDate_Key = "prev_sess_date";
    static constexpr const char* kGameStartDate_Key = "game_start_dt";
    static constexpr const char* kGameEndDate_Key = "game_end_dt";
    static constexpr const char* kBackgroundTimeStamp = "timestamp_app_in_bg";
    static constexpr const char* kTotalSess_Key = "total_sess";
    static constexpr const char* kDaysPlayed_Key = "days_played";
    static constexpr const char* kTotalRounds_Key = "total_rounds";
    static constexpr const char* kTotalRoundSess_Key = "rounds_in_session";
    static constexpr const char* kTotalSess_l7_Key = "total_lk_7d_sess";
    static constexpr const char* kGamesPlayed_Key = "games_played";
    static constexpr const char* kIAPSales_Key = "iap_sales";
    static constexpr const char* kIAPLTV_Key = "iap_ltv";
    static constexpr const char* kInterAdViews_Key = "inter_ad_views";
    // Shares its key with kInterAdViews_Key: both names count one thing.
    static constexpr const char* kIncentAdViews_Key = "inter_ad_views";
    static constexpr const char* kOfferDone_Key = "offer_dones";

    // A return to the foreground after at least this long in the background starts a new session.
    static constexpr std::int64_t numSecondsForNewSess = 120;
    // The session-day list keeps at most this many days (one more right after a new day).
    static constexpr std::size_t kMaxSessionDays = 120;

    // Where the current session came from. Nothing assigns them in this game.
    static inline std::optional<std::string> SessionSrcNotifId;
    static inline std::optional<std::string> SessionSrc;

    // ---- product level ----
    static std::int64_t getFirstLaunchTimeStamp(const std::string& productName);
    static void setFirstLaunchTimeStamp(const std::string& productName, std::int64_t value);
    static Platform::DateTime getFirstLaunchDate(const std::string& productName);

    static std::int64_t getLastSessTimeStamp(const std::string& productName);
    // Moves the current "last_sess_date" to "prev_sess_date" first.
    static void setLastSessTimeStamp(const std::string& productName, std::int64_t value);
    static Platform::DateTime getLastSessDate(const std::string& productName);
    static std::int64_t getPrevSessTimeStamp(const std::string& productName);
    static void setPrevSessTimeStamp(const std::string& productName, std::int64_t value);
    static Platform::DateTime getPrevSessDate(const std::string& productName);

    static std::int64_t getGameStartTimeStamp(const std::string& productName);
    static void setGameStartTimeStamp(const std::string& productName, std::int64_t value);
    static void setGameEndTimeStamp(const std::string& productName, std::int64_t value);
    // The platform product's run never ended while it is asked: it reads the current time.
    static std::int64_t getGameEndTimeStamp(const std::string& productName);

    static std::int32_t getTotalRounds(const std::string& productName);
    static void setTotalRounds(const std::string& productName, std::int32_t value);
    static void updateTotalRounds(const std::string& productName, std::int32_t amt);
    static std::int32_t getTotalRoundsInSess(const std::string& productName);
    static void setTotalRoundsInSess(const std::string& productName, std::int32_t value);
    static void updateTotalRoundsInSess(const std::string& productName, std::int32_t amt);
    static std::int32_t getTotalSessions(const std::string& productName);
    static void setTotalSessions(const std::string& productName, std::int32_t value);
    static void updateTotalSess(const std::string& productName, std::int32_t amt);
    static std::int32_t getDaysPlayed(const std::string& productName);
    static void setDaysPlayed(const std::string& productName, std::int32_t value);
    static void updateDaysPlayed(const std::string& productName, std::int32_t amt);

    static std::int32_t getIAPSales(const std::string& productName);
    static void setIAPSales(const std::string& productName, std::int32_t value);
    static float getIAPLTV(const std::string& productName);
    static void setIAPLTV(const std::string& productName, float value);
    static std::int32_t getInterAdViews(const std::string& productName);
    static void setInterAdViews(const std::string& productName, std::int32_t value);
    static std::int32_t getIncentAdViews(const std::string& productName);
    static void setIncentAdViews(const std::string& productName, std::int32_t value);
    static std::int32_t getOffersDone(const std::string& productName);
    static void setOffersDone(const std::string& productName, std::int32_t value);

    // Seconds since "game_start_dt"; 0 while it is 0.
    static std::int32_t getTotalTime(const std::string& productName);
    static std::int32_t getTimeInSession(const std::string& productName);
    // Whole days since the product's first launch, halves to the even neighbour.
    static std::int32_t getPlayerAge(const std::string& productName);
    static std::string getSegmentAge(const std::string& productName);
    static std::string getSegBehavioural(const std::string& productName);

    static std::optional<std::string> getDateSessMappingStr(const std::string& productName);
    // The stored "sess_map" array, trimmed to its newest kMaxSessionDays; empty when there is none.
    static std::optional<Platform::Json::Value> getLastSessionMappingArr(const std::string& productName);
    static void PurgeOldSessionMapping(Platform::Json::Value& array);
    // Counts one new session: total, rounds in session back to 0, the session-day list and the
    // days played. Called right after the product's last-session stamp was set to now.
    static void IncrementSessionCount(const std::string& productName);
    // Sessions on the last seven days played (not calendar days); 1 without a list.
    static std::int32_t getTotal_lk_7d_sess(const std::string& productName);
    static std::string getPrevDatePlayedString(const std::string& productName);
    static Platform::DateTime getPrevPlayedDate(const std::string& productName);

    // ---- platform shorthands ----
    static std::int64_t LastSessTimeStamp();
    static void SetLastSessTimeStamp(std::int64_t value);
    static std::int64_t PrevSessTimeStamp();
    static void SetPrevSessTimeStamp(std::int64_t value);
    static std::int64_t InstallTimeStamp();
    // Also sets the platform's first launch when the application is not the platform itself.
    static void SetInstallTimeStamp(std::int64_t value);
    static Platform::DateTime InstalledDate();
    static std::int32_t DaysSinceInstall();
    static std::int64_t GameStartTimeStamp();
    static void SetGameStartTimeStamp(std::int64_t value);
    static std::int64_t GameEndTimeStamp();
    static void SetGameEndTimeStamp(std::int64_t value);
    static std::int64_t FirstLaunchTimeStamp();
    static void SetFirstLaunchTimeStamp(std::int64_t value);
    static std::int64_t BackgroundTimeStamp();
    static void SetBackgroundTimeStamp(std::int64_t value);
    static std::int32_t TotalSessions();
    static void SetTotalSessions(std::int32_t value);
    static std::int32_t DaysPlayed();
    static void SetDaysPlayed(std::int32_t value);
    static std::int32_t TotalRounds();
    static void SetTotalRounds(std::int32_t value);
    static std::int32_t TotalRoundsInSess();
    static void SetTotalRoundsInSess(std::int32_t value);
    static std::int32_t GamesPlayed();
    static void SetGamesPlayed(std::int32_t value);
    static std::int32_t IAPSales();
    static void SetIAPSales(std::int32_t value);
    static float IAPLTV();
    static void SetIAPLTV(float value);
    static std::int32_t InterAdViews();
    static void SetInterAdViews(std::int32_t value);
    static std::int32_t IncentAdViews();
    static void SetIncentAdViews(std::int32_t value);
    static std::int32_t OffersDone();
    static void SetOffersDone(std::int32_t value);
    static std::int32_t PlayerAge();
    static Platform::DateTime LastSessDate();
    static std::int32_t TotalTime();
    static std::int32_t TotalSess_L_7();
    static std::string SegAge();
    static std::string SegBeh();
    static std::string PayerStatus();
    static std::string SegMonet();

    // ---- helpers ----
    // The short date text of a UTC stamp's calendar date, "MM/dd/yyyy".
    static std::string ShortDateText(std::int64_t timestamp);
    // Midnight of a short date text; an empty optional when the text is not one.
    static std::optional<Platform::DateTime> ParseShortDate(const std::string& text);
    // Whole days between two stamps, halves to the even neighbour.
    static std::int32_t RoundedDays(std::int64_t seconds);
};

}  // namespace Velmora::Analytics
