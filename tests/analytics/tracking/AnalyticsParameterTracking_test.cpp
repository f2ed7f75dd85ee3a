/*
 * Tests the counters kept for each product about sessions, days played, rounds and time stamps,
 * and the player segments worked out from them. Time is a virtual clock and the data lives in one
 * local storage per product, so a test can move days ahead or write stored text directly. A
 * session is simulated by setting the clock, then the session stamp, then raising the count, in
 * that order. The list of days is JSON text of date and session count, oldest first, and several
 * of the results are read from it.
 */
#include "analytics/tracking/AnalyticsParameterTracking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/storage/LocalStorage.h"
#include "platform/clock/Clock.h"
#include "platform/json/Reader.h"
#include "platform/log/Log.h"

using Velmora::Analytics::AnalyticsParameterTracking;
using T = AnalyticsParameterTracking;
using Orlo::Core::LocalStorage;

namespace {

const std::string kGame = "Horn Rush";
const std::string kPlatform = "Velmora";
constexpr std::int64_t kDay = 86'400;
// 2024-03-05 10:00:00 UTC
constexpr std::int64_t kStart = 1'709'632'800;

// The clock counts milliseconds, while the stamps in these tests are Unix seconds.
void At(std::int64_t seconds) {
    Platform::Clock::SetVirtual(seconds * 1000);
}

// What the tracker does at a session start.
void SessionAt(const std::string& product, std::int64_t seconds) {
    At(seconds);
    // Setting the stamp also moves the old one to the "previous session" field, so it must happen
    // exactly once per session and before the count is raised.
    T::setLastSessTimeStamp(product, seconds);
    T::IncrementSessionCount(product);
}

std::size_t ListSize(const std::string& product) {
    auto list = T::getLastSessionMappingArr(product);
    return list ? list->Size() : 0;
}

// Parses the stored text itself instead of using the getter, which shortens its result, so it
// shows what storage really holds. A list must already be stored, since neither lookup is checked.
std::size_t StoredListSize(const std::string& product) {
    auto text = T::getDateSessMappingStr(product);
    return Platform::Json::ParseStrict(*text).Find("sess_map")->Size();
}

// A stored list of n days, one session each, the last one on the day of `lastDay`.
void StoreDays(const std::string& product, int n, std::int64_t lastDay) {
    std::string text = "{\"sess_map\":[";
    // Entry i lies n - 1 - i days before lastDay, so the dates rise and the newest comes last. For
    // n = 3 the entries are 2, 1 and 0 days back.
    for (int i = 0; i < n; ++i) {
        text += i ? "," : "";
        text += "{\"" + T::ShortDateText(lastDay - (n - 1 - i) * kDay) + "\":1}";
    }
    text += "]}";
    LocalStorage::GetLocalStorage(product)->SetString(T::kTotalSess_l7_Key, text);
}

}  // namespace

TEST(AnalyticsParameterTracking, SessionsCountDaysOnlyWhenTheDateChanges) {
    struct Step {
        std::int64_t at;
        int totalSess;
        int daysPlayed;
        std::size_t days;
        int lastSeven;
    };
    // After the last step the list holds three entries, with 2, 2 and 1 sessions. Their sum is 5,
    // and the three days skipped before it add no entries.
    const std::vector<Step> steps = {
        {kStart, 1, 1, 1, 1},              // first session ever
        {kStart + 3600, 2, 1, 1, 2},       // same UTC date
        {kStart + kDay, 3, 2, 2, 3},       // next date
        {kStart + kDay + 60, 4, 2, 2, 4},  // again that date
        {kStart + 5 * kDay, 5, 3, 3, 5},   // days are days played, not calendar days
    };
    for (const auto& product : {kGame, kPlatform}) {
        for (const auto& s : steps) {
            SessionAt(product, s.at);
            EXPECT_EQ(T::getTotalSessions(product), s.totalSess) << product << " at " << s.at;
            EXPECT_EQ(T::getDaysPlayed(product), s.daysPlayed) << product << " at " << s.at;
            EXPECT_EQ(ListSize(product), s.days) << product << " at " << s.at;
            EXPECT_EQ(T::getTotal_lk_7d_sess(product), s.lastSeven) << product << " at " << s.at;
        }
    }
}

TEST(AnalyticsParameterTracking, LastSevenDaysPlayedSumsTheNewestSevenEntries) {
    // Without a list the answer is 1, not 0.
    EXPECT_EQ(T::getTotal_lk_7d_sess(kGame), 1);  // no list yet
    for (int d = 0; d < 10; ++d) {
        SessionAt(kGame, kStart + d * kDay);
    }
    // Ten days of one session each: the newest seven entries add up to 7, while the count of days
    // played keeps all ten.
    EXPECT_EQ(T::getTotal_lk_7d_sess(kGame), 7);
    EXPECT_EQ(T::getDaysPlayed(kGame), 10);
    // The other product's counters are its own.
    EXPECT_EQ(T::getTotalSessions(kPlatform), 0);
}

TEST(AnalyticsParameterTracking, TheSessionDayListKeepsItsNewest120Days) {
    struct Case {
        std::int64_t nextSession;  // relative to the last stored day
        std::size_t storedAfter;
    };
    // The list is cut to 120 days when it is read, before the session is added. An hour later is
    // the same date, so the last entry is raised and 120 are stored. A day later appends one, so
    // 121 are stored until a later session cuts again.
    const std::vector<Case> cases = {{3600, 120}, {kDay, 121}};
    for (const auto& c : cases) {
        LocalStorage::ResetInstances();
        LocalStorage::GetLocalStorage(kGame)->DeleteAll();
        StoreDays(kGame, 121, kStart);
        At(kStart);
        auto list = T::getLastSessionMappingArr(kGame);
        ASSERT_TRUE(list);
        // 121 days were stored, the oldest of them 120 days before kStart. After the cut, the
        // first entry is the one 119 days before.
        ASSERT_EQ(list->Size(), 120u);
        // The oldest went; the newest stayed.
        EXPECT_EQ(list->At(0).Members().front().first, T::ShortDateText(kStart - 119 * kDay));
        EXPECT_EQ(StoredListSize(kGame), 121u);  // reading does not rewrite
        // The storage was cleared for this case, so this gives the session below a previous one on
        // the last stored day.
        T::setLastSessTimeStamp(kGame, kStart);
        SessionAt(kGame, kStart + c.nextSession);
        EXPECT_EQ(StoredListSize(kGame), c.storedAfter) << c.nextSession;
    }
}

TEST(AnalyticsParameterTracking, AgeRoundsHalvesToEvenAndGivesTheSegments) {
    struct Case {
        double days;
        int age;
        const char* segment;
    };
    // Halves go to the even number: 6.5 gives 6, 7.5 gives 8 and 30.5 gives 30. The segment
    // follows from the rounded age, up to 7 for new and up to 30 for middle, which is why 30.5
    // days is not yet "elder_player".
    const std::vector<Case> cases = {
        {0, 0, "new_player"},       {6.5, 6, "new_player"},       {7, 7, "new_player"},
        {7.4, 7, "new_player"},     {7.5, 8, "mid_age_player"},   {8, 8, "mid_age_player"},
        {30, 30, "mid_age_player"}, {30.5, 30, "mid_age_player"}, {31, 31, "elder_player"},
    };
    for (const auto& c : cases) {
        At(kStart);
        // The halves must come out exact to be real ties, and they do: 6.5 days is 561600 seconds.
        T::setFirstLaunchTimeStamp(kGame, kStart - static_cast<std::int64_t>(c.days * kDay));
        EXPECT_EQ(T::getPlayerAge(kGame), c.age) << c.days;
        EXPECT_EQ(T::getSegmentAge(kGame), c.segment) << c.days;
        // Up to age 7 the behaviour segment is "nu" whatever the sessions were; no session is
        // recorded in this test.
        if (c.age <= 7) {
            EXPECT_EQ(T::getSegBehavioural(kGame), "nu") << c.days;
        }
    }
}

TEST(AnalyticsParameterTracking, BehaviourSegmentMeasuresFromThePreviousDayPlayed) {
    struct Case {
        std::int64_t gapSeconds;  // previous day played (midnight) to the latest session start
        const char* segment;
    };
    // The limit is inclusive: a gap of exactly 14 days is still "cu", and one second more makes it
    // "ru".
    const std::vector<Case> cases = {
        {10 * kDay, "cu"}, {14 * kDay, "cu"}, {14 * kDay + 1, "ru"}, {40 * kDay, "ru"}};
    // 2024-03-05 00:00:00 UTC, a midnight
    constexpr std::int64_t kMidnight = 1'709'596'800;
    for (const auto& c : cases) {
        LocalStorage::GetLocalStorage(kGame)->DeleteAll();
        At(kMidnight);
        // A first launch 60 days back puts the player well past the new-player age, so the gap
        // alone decides the segment.
        T::setFirstLaunchTimeStamp(kGame, kMidnight - 60 * kDay);
        // The previous day is kept as a date without a time and reads back as midnight. Starting
        // the first session at midnight makes the gap exact to the second.
        SessionAt(kGame, kMidnight);
        SessionAt(kGame, kMidnight + c.gapSeconds);
        EXPECT_EQ(T::getPrevDatePlayedString(kGame), T::ShortDateText(kMidnight));
        EXPECT_EQ(T::getSegBehavioural(kGame), c.segment) << c.gapSeconds;
    }
}

TEST(AnalyticsParameterTracking, MonetisationSegmentAndPayerStatus) {
    struct Case {
        float ltv;
        const char* monet;
        const char* payer;
    };
    // The upper bounds belong to the lower class: 5 is still "minnow" and 100 still "dolphin".
    // Zero or less is a non-payer, and any positive amount in the table makes a payer.
    const std::vector<Case> cases = {{0, "non-payer", "non-payer"}, {-1, "non-payer", "non-payer"},
                                     {0.5f, "minnow", "payer"},     {5, "minnow", "payer"},
                                     {5.01f, "dolphin", "payer"},   {100, "dolphin", "payer"},
                                     {100.5f, "whale", "payer"}};
    for (const auto& c : cases) {
        T::SetIAPLTV(c.ltv);
        EXPECT_EQ(T::SegMonet(), c.monet) << c.ltv;
        EXPECT_EQ(T::PayerStatus(), c.payer) << c.ltv;
    }
}

TEST(AnalyticsParameterTracking, SharedAdCounterPlatformEndTimeAndInstallDate) {
    // Both getters read one shared counter, so a change through either name shows in the other.
    T::setIncentAdViews(kGame, 3);
    EXPECT_EQ(T::getInterAdViews(kGame), 3);
    EXPECT_EQ(T::getIncentAdViews(kGame), 3);

    At(kStart);
    // For the platform the value passed in is ignored and the present time is stored. For a game,
    // the 42 is stored as given.
    T::setGameEndTimeStamp(kPlatform, 42);
    T::setGameEndTimeStamp(kGame, 42);
    EXPECT_EQ(T::getGameEndTimeStamp(kPlatform), kStart);
    EXPECT_EQ(T::GameEndTimeStamp(), kStart);
    EXPECT_EQ(T::getGameEndTimeStamp(kGame), 42);

    // The install time and the platform's first launch are one value: setting the first is read
    // back through the second.
    T::SetInstallTimeStamp(kStart - 5 * kDay);
    EXPECT_EQ(T::FirstLaunchTimeStamp(), kStart - 5 * kDay);
    EXPECT_EQ(T::DaysSinceInstall(), 5);

    T::setLastSessTimeStamp(kGame, 100);
    T::setLastSessTimeStamp(kGame, 200);
    EXPECT_EQ(T::getPrevSessTimeStamp(kGame), 100);
    EXPECT_EQ(T::getLastSessTimeStamp(kGame), 200);

    // A start stamp of 0 means no run is in progress, so the total time is 0 and not the seconds
    // since 1970.
    T::setGameStartTimeStamp(kGame, 0);
    EXPECT_EQ(T::getTotalTime(kGame), 0);
    T::setGameStartTimeStamp(kGame, kStart - 90);
    EXPECT_EQ(T::getTotalTime(kGame), 90);
}

TEST(AnalyticsParameterTracking, AStoredListThatIsNotJsonStartsANewListWithOneLogLine) {
    Platform::Log::StartCapture();
    // The three texts fail in different ways: not JSON, an array at the top, and a "sess_map" that
    // is not a list. All read as having no list, and the next session starts a new one with one
    // day.
    for (const char* stored : {"not json at all", "[1,2]", "{\"sess_map\":5}"}) {
        LocalStorage::GetLocalStorage(kGame)->DeleteAll();
        LocalStorage::GetLocalStorage(kGame)->SetString(T::kTotalSess_l7_Key, std::string(stored));
        EXPECT_EQ(T::getTotal_lk_7d_sess(kGame), 1) << stored;
        SessionAt(kGame, kStart);
        EXPECT_EQ(ListSize(kGame), 1u) << stored;
        EXPECT_EQ(T::getDaysPlayed(kGame), 1) << stored;
    }
    // Capture covers all three texts, so one line in total means that the mark for "already
    // reported" outlasts clearing the storage.
    std::size_t lines = 0;
    for (const auto& line : Platform::Log::CapturedLines()) {
        lines += line.find("session-day list") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);  // reported once per product, not on every read
}

TEST(AnalyticsParameterTracking, ShortDatesReadBackToTheSameMidnight) {
    // Taking off the remainder of a day leaves midnight: kStart + 13 * 3600 + 59 is 23:00:59 on
    // the same date, so it goes back to that day's 00:00.
    for (std::int64_t stamp :
         {std::int64_t{0}, kStart, kStart + 13 * 3600 + 59, std::int64_t{4'102'444'799}}) {
        const auto text = T::ShortDateText(stamp);
        const auto date = T::ParseShortDate(text);
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(date->UnixMilliseconds(), (stamp - stamp % kDay) * 1000) << text;
    }
    EXPECT_EQ(T::ShortDateText(kStart), "03/05/2024");
    EXPECT_FALSE(T::ParseShortDate("2024-03-05"));
    // The order is month, day, year, and 13 is refused as a month instead of being carried over
    // into the next year.
    EXPECT_FALSE(T::ParseShortDate("13/05/2024"));
}
