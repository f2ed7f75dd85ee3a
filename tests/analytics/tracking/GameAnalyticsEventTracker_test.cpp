/*
 * Tests the tracker that turns application start, focus, quit and game reports into analytics
 * events and counters for two products at once, the game and the platform around it. Start puts in
 * the recording SDK and the virtual clock and begins tracking; each test then acts and compares
 * the events recorded, mostly after clearing the log of start-up events. The app code in an
 * event's user properties tells which product sent it. Session length and time away depend on the
 * virtual clock, so tests move it between calls.
 */
#include "analytics/tracking/GameAnalyticsEventTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsTestKit.h"
#include "analytics/tracking/AnalyticsParameterTracking.h"
#include "framework/storage/LocalStorage.h"
#include "platform/json/Writer.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkServices.h"

using namespace AnalyticsTestKit;
using Orlo::Core::ParamValue;
using Velmora::Analytics::AnalyticsParameterTracking;
using Tracker = Velmora::Analytics::GameAnalyticsEventTracker;
using C = AnalyticsParameterTracking;

namespace {

const std::string kGame = "Horn Rush";
const std::string kPlatform = "Velmora";

// Answers only one name and returns null for the rest, so any other custom parameter gets no value
// from the game's side.
ParamValue GameSource(const std::string&, const std::string& name) {
    return name == "last_round_result" ? ParamValue(std::string("won")) : ParamValue();
}

// The clock is set before tracking starts, because the start writes its time into the launch,
// install and session stamps that the tests compare with kStart.
std::shared_ptr<Platform::Sdk::MemoryCallLog> Start() {
    auto log = UseMemorySdk();
    At(kStart);
    Tracker::StartTracking(kGame, "qhx", &GameSource);
    return log;
}

// Each event as "name/app code", the app code telling the product apart.
std::vector<std::string> Tagged(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        const auto* code = e.userProperties.Find("app_code");
        // A "-" stands for an app code that is missing or not text, so such an event makes the
        // comparison fail visibly instead of crashing the helper.
        out.push_back(e.name + "/" + (code && code->IsString() ? code->AsString() : "-"));
    }
    return out;
}

std::string Json(const Platform::Json::Value& v) {
    return Platform::Json::Write(v);
}

}  // namespace

TEST(GameEventTracker, FirstLaunchReportsTheInstallThenBothSessionStarts) {
    auto log = Start();
    // The install is reported once, under the game's code, before any session begins. The
    // platform's session then starts ahead of the game's.
    EXPECT_EQ(Tagged(AnalyticsEvents(*log)),
              (std::vector<std::string>{"first_launch/qhx", "session_start/velm", "session_start/qhx"}));
    for (const auto& product : {kGame, kPlatform}) {
        EXPECT_EQ(C::getTotalSessions(product), 1) << product;
        EXPECT_EQ(C::getDaysPlayed(product), 1) << product;
        EXPECT_EQ(C::getFirstLaunchTimeStamp(product), kStart) << product;
        EXPECT_EQ(C::getGameStartTimeStamp(product), kStart) << product;
    }
    EXPECT_EQ(C::InstallTimeStamp(), kStart);
    EXPECT_EQ(Tracker::ProductName.value_or(""), kGame);
    // The install goes to the attribution service with its token; the social one gets it once ready.
    const auto tracked = log->Calls("attribution", "TrackEvent");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(Text(tracked[0], "token"), "fl7k2q");
    // The tick makes the social SDK ready, and the names cached since the start are then sent.
    Platform::Sdk::SdkServices::Tick();
    const auto social = Names(*log, "social", "LogAppEvent");
    ASSERT_FALSE(social.empty());
    EXPECT_EQ(social.front(), "first_launch");

    // A second start in the same process counts the game's launch again, not the platform's.
    log->Clear();
    Advance(10);
    Tracker::StartTracking(kGame, "qhx", &GameSource);
    EXPECT_EQ(Tagged(AnalyticsEvents(*log)), std::vector<std::string>{"session_start/qhx"});
}

TEST(GameEventTracker, ASessionEndsAndRestartsOnlyAfter120SecondsAway) {
    auto log = Start();
    struct Case {
        std::int64_t away;
        std::vector<std::string> events;
    };
    // The limit is inclusive: 119 seconds away sends nothing, while 120 ends both sessions and
    // starts new ones. Ends go game first, then platform; starts go the other way round.
    const std::vector<Case> cases = {
        {119, {}},
        {120, {"session_end/qhx", "session_end/velm", "session_start/velm", "session_start/qhx"}},
        {5000, {"session_end/qhx", "session_end/velm", "session_start/velm", "session_start/qhx"}},
    };
    int sessions = 1;
    for (const auto& c : cases) {
        log->Clear();
        Tracker::OnApplicationFocus(false);
        // Going to the background only notes the time, in seconds. Whether the session ended is
        // decided on return, when the time away is known.
        EXPECT_EQ(C::BackgroundTimeStamp(), Platform::Clock::UtcMilliseconds() / 1000);
        Advance(c.away);
        Tracker::OnApplicationFocus(true);
        EXPECT_EQ(Tagged(AnalyticsEvents(*log)), c.events) << c.away;
        // The expected count goes 1, 2, 3 over the cases and is the same for both products, since
        // their sessions end and start together.
        sessions += c.events.empty() ? 0 : 1;
        EXPECT_EQ(C::getTotalSessions(kGame), sessions) << c.away;
        EXPECT_EQ(C::getTotalSessions(kPlatform), sessions) << c.away;
    }
    // The stores were saved with their hash on the way out.
    EXPECT_TRUE(Orlo::Core::LocalStorage::Instance()->HasKey("hash_key"));
    EXPECT_TRUE(Orlo::Core::LocalStorage::GetLocalStorage(kGame)->HasKey("hash_key"));
    // A return without a trip to the background first sends nothing.
    log->Clear();
    // The two ends come from this call. The return to focus adds nothing, because no time away is
    // waiting to be measured.
    Tracker::LogApplicationQuit(Tracker::ProductName);
    Tracker::OnApplicationFocus(true);
    EXPECT_EQ(Tagged(AnalyticsEvents(*log)),
              (std::vector<std::string>{"session_end/qhx", "session_end/velm"}));
}

TEST(GameEventTracker, QuitEndsBothSessionsAndTheRunsOfBothProducts) {
    auto log = Start();
    log->Clear();
    // Losing focus sends no event, so the two ends below come from the quit alone and are not sent
    // twice.
    Tracker::OnApplicationFocus(false);
    Tracker::OnApplicationQuit();
    EXPECT_EQ(Tagged(AnalyticsEvents(*log)),
              (std::vector<std::string>{"session_end/qhx", "session_end/velm"}));
    // A start stamp of 0 marks that no run is in progress, which makes the total time read as 0
    // until the next start.
    EXPECT_EQ(C::getGameStartTimeStamp(kGame), 0);
    EXPECT_EQ(C::GameStartTimeStamp(), 0);
    EXPECT_EQ(C::BackgroundTimeStamp(), 0);

    // Before tracking starts (or after it stops) only the platform is touched.
    Tracker::StopTracking();
    log->Clear();
    // The platform's end is sent again although its run was closed above, so each quit call
    // reports it regardless of the start stamp.
    Tracker::OnApplicationQuit();
    EXPECT_EQ(Tagged(AnalyticsEvents(*log)), std::vector<std::string>{"session_end/velm"});
}

TEST(GameEventTracker, RetentionEventsFollowTheDaysSinceInstall) {
    auto log = Start();
    struct Case {
        double days;
        const char* event;  // nullptr: none
    };
    // The days are rounded first and then matched to the highest of 1, 3, 7, 14 and 30 that they
    // reach: 6.6 becomes 7 and gives d7_retained, while 13 still gives d7_retained and 400 gives
    // d30_retained. 0.4 becomes 0 and sends nothing.
    const std::vector<Case> cases = {{0, nullptr},         {0.4, nullptr},       {1, "d1_retained"},
                                     {2, "d1_retained"},   {3, "d3_retained"},   {6, "d3_retained"},
                                     {6.6, "d7_retained"}, {7.4, "d7_retained"}, {13, "d7_retained"},
                                     {14, "d14_retained"}, {29, "d14_retained"}, {30, "d30_retained"},
                                     {400, "d30_retained"}};
    for (const auto& c : cases) {
        log->Clear();
        C::SetInstallTimeStamp(Platform::Clock::UtcMilliseconds() / 1000 -
                               static_cast<std::int64_t>(c.days * kDay));
        // Only the platform is launched, yet the retention event carries the game's code and comes
        // before the session start. It is sent at each launch that qualifies, with no memory of
        // having been sent before.
        Tracker::TriggerGameLaunch(kPlatform);
        std::vector<std::string> expected;
        if (c.event) {
            expected.push_back(std::string(c.event) + "/qhx");
        }
        expected.push_back("session_start/velm");
        EXPECT_EQ(Tagged(AnalyticsEvents(*log)), expected) << c.days;
    }
    log->Clear();
    Tracker::TriggerDaysSinceInstallUpdate(2);
    EXPECT_EQ(EventNames(AnalyticsEvents(*log)), std::vector<std::string>{"d1_retained"});
}

TEST(GameEventTracker, RoundsCountPerSessionForBothProducts) {
    auto log = Start();
    for (int i = 0; i < 3; ++i) {
        // The round is reported for the game alone, but the counters of both products rise.
        Tracker::LogRoundStarted(kGame, std::string("42"), std::string("vs_bot"), std::string("new"), 1, 0, 1,
                                 false, 0, 0, 0, std::nullopt, std::nullopt, std::nullopt);
    }
    for (const auto& product : {kGame, kPlatform}) {
        EXPECT_EQ(C::getTotalRoundsInSess(product), 3) << product;
        EXPECT_EQ(C::getTotalRounds(product), 3) << product;
    }
    EXPECT_EQ(C::GamesPlayed(), 3);
    Tracker::OnApplicationFocus(false);
    // 600 seconds is past the limit, so a new session begins on return. It resets the rounds of
    // the session and leaves the overall totals alone.
    Advance(600);
    Tracker::OnApplicationFocus(true);
    for (const auto& product : {kGame, kPlatform}) {
        EXPECT_EQ(C::getTotalRoundsInSess(product), 0) << product;
        EXPECT_EQ(C::getTotalRounds(product), 3) << product;
    }
}

TEST(GameEventTracker, RoundReportsCarryTheirEntriesInOrder) {
    auto log = Start();
    struct Case {
        const char* what;
        std::function<void()> report;
        const char* properties;
    };
    // The cases share one tracker and must run in this order: rounds_in_session is 0, 1 and 2
    // because a start reports the count before adding itself, and an end adds none. The total
    // players are a sum, 2 + 0 + 1 = 3 in the first case. Amounts of zero are left out at a start,
    // so 5, 0 and 2 give only "gc" and "sc", while a missing round mode or id is sent as null. At
    // the end, zero scores are sent.
    const std::vector<Case> cases = {
        {"start, nothing spent, no level",
         [] {
             Tracker::LogRoundStarted(kGame, std::string("42"), std::string("vs_player"), std::string("new"),
                                      2, 0, 1, true, 0, 0, 0, std::string(""), std::nullopt, std::nullopt);
         },
         R"({"round_adult_players":2,"round_underage_players":0,"round_bot_players":1,"round_total_players":3,)"
         R"("round_mode":"vs_player","round_start_tyoe":"new","level_first_play":true,"round_id":"42",)"
         R"("rounds_in_session ":0,"total_lk_7d_sess":1})"},
        {"start with spend and levels, null texts still sent",
         [] {
             Tracker::LogRoundStarted(kGame, std::nullopt, std::nullopt, std::string("continue"), 1, 0, 1,
                                      false, 5, 0, 2, std::string("g1"), std::string("L1"),
                                      std::string("horns"));
         },
         R"({"round_adult_players":1,"round_underage_players":0,"round_bot_players":1,"round_total_players":2,)"
         R"("round_mode":null,"round_start_tyoe":"continue","level_first_play":false,"round_id":null,)"
         R"("gc":5,"sc":2,"level_group":"g1","round_equip":"horns","level":"L1",)"
         R"("rounds_in_session ":1,"total_lk_7d_sess":1})"},
        {"end",
         [] {
             Tracker::LogRoundEnded(kGame, std::string("42"), std::string("vs_bot"), std::string("new"), 1, 0,
                                    1, false, std::string("won"), 0, 2, 0, 0, 0, 0, std::nullopt,
                                    std::nullopt, std::nullopt);
         },
         R"({"round_adult_players":1,"round_underage_players":0,"round_bot_players":1,"round_total_players":2,)"
         R"("round_mode":"vs_bot","round_start_tyoe":"new","level_first_play":false,"round_id":"42",)"
         R"("round_result":"won","round_score":0,"round_star":2,"xp_value":0,)"
         R"("rounds_in_session ":2,"time_in_session":0})"},
    };
    for (const auto& c : cases) {
        log->Clear();
        c.report();
        const auto events = AnalyticsEvents(*log);
        ASSERT_EQ(events.size(), 1u) << c.what;
        // The properties are compared as written text, so a change in the order of the entries
        // fails here as well as a change in a value.
        EXPECT_EQ(Json(events[0].properties), c.properties) << c.what;
        // The game's own source answers the custom user parameter.
        EXPECT_EQ(Text(events[0].userProperties, "last_round_result"), "won") << c.what;
    }
}

TEST(GameEventTracker, ScreenAndTutorialReportsSendTheirFixedNames) {
    auto log = Start();
    struct Case {
        std::function<void()> report;
        const char* name;
        const char* properties;
    };
    // The times are 0 because the clock doesn't move after Start. The float 1.1f is expected as
    // 1.1, not as the longer number it becomes when widened to double.
    const std::vector<Case> cases = {
        {[] { Tracker::LogUIOpen(kGame, std::string("screen"), std::string("qhr_main_menu")); }, "ui_open",
         R"({"ui_type":"screen","ui_name":"qhr_main_menu","time_in_session":0})"},
        {[] {
             Tracker::LogProfile(kGame, std::string("popup"), std::string("in_game"),
                                 std::string("profile_create"));
         },
         "profile",
         R"({"ui_type":"popup","ui_name":"in_game","profile_action":"profile_create","time_in_session":0})"},
        {[] { Tracker::LogSocial(kGame, std::string("share"), std::string("intent")); }, "social",
         R"({"social_action":"share","social_channel":"intent","time_in_session":0})"},
        {[] { Tracker::LogFTUE(kGame, 3, std::string("drag_card"), 1.1f); }, "ftue",
         R"({"ftue_step_no":3,"ftue_step_name":"drag_card","ftue_version":1.1,"time_in_session":0})"},
        {[] { Tracker::LogGetCard(kGame, std::string("card_4")); }, "get_card",
         R"({"card_id":"card_4","total_rounds":0})"},
        {[] { Tracker::LogFTUECompleted(kGame); }, "ftue_completed", R"({"total_rounds":0,"total_time":0})"},
    };
    for (const auto& c : cases) {
        log->Clear();
        c.report();
        const auto events = AnalyticsEvents(*log);
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].name, c.name);
        EXPECT_EQ(Json(events[0].properties), c.properties) << c.name;
    }
}

TEST(GameEventTracker, TheArrivingAttributionIsReportedAsPlayerAttribution) {
    auto log = Start();
    log->Clear();
    // UseMemorySdk was given no attribution in this test, and the answer that arrives then is
    // "organic" for both type and source.
    Platform::Sdk::SdkServices::Tick();  // the attribution service answers one frame after its start
    const auto events = AnalyticsEvents(*log);
    ASSERT_EQ(EventNames(events), std::vector<std::string>{"player_attr"});
    EXPECT_EQ(Json(events[0].properties),
              R"({"velm_seg_install_type":"organic","velm_seg_install_src":"organic"})");
}

TEST(GameEventTracker, InARunningWorldItHearsFocusAndTicksTheSdks) {
    auto log = UseMemorySdk();
    At(kStart);
    // The world has to exist before tracking starts, since the tracker places an object in it to
    // hear focus and quit.
    Platform::World world;
    Tracker::StartTracking(kGame, "qhx", &GameSource);
    Tracker::StartTracking(kGame, "qhx", &GameSource);
    // Starting twice must not leave two objects, or each focus change and quit would be handled
    // twice.
    EXPECT_EQ(world.FindAll("GameAnalyticsEventTracker").size(), 1u);
    log->Clear();
    // The step itself ticks the SDKs, so no direct call to Tick is needed for the attribution to
    // arrive.
    world.Step(1.0f / 60.0f);  // the attribution arrives on the first frame
    EXPECT_EQ(EventNames(AnalyticsEvents(*log)), std::vector<std::string>{"player_attr"});
    log->Clear();
    world.SendApplicationFocus(false);
    // One second past the limit, so the return ends both sessions and starts two new ones, here
    // through the world's messages instead of direct calls.
    Advance(121);
    world.SendApplicationFocus(true);
    EXPECT_EQ(EventNames(AnalyticsEvents(*log)),
              (std::vector<std::string>{"session_end", "session_end", "session_start", "session_start"}));
    log->Clear();
    // The quit reaches the tracker through the world as well, and one end is expected for each
    // product.
    world.SendApplicationQuit();
    EXPECT_EQ(EventNames(AnalyticsEvents(*log)), (std::vector<std::string>{"session_end", "session_end"}));
}
