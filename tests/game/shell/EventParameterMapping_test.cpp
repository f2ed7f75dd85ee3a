/*
 * Checks how the game answers analytics queries by parameter name and that the launch events carry
 * the same profile values. Both tests store a round result through PlayerProfile first and then
 * read it back through the mapping or the recorded events.
 */
#include "game/shell/EventParameterMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsTestKit.h"
#include "analytics/tracking/EventParameterMapping.h"
#include "game/shell/GameConfig.h"
#include "game/shell/PlayerProfile.h"
#include "platform/json/Writer.h"

using Orlo::Core::ParamValue;

TEST(GameEventParameterMapping, AnswersOnlyTheLastRoundResult) {
    struct Case {
        const char* name;
        ParamValue expected;
    };
    // An empty ParamValue means the name is not answered, which is different from the text "null",
    // the profile's default. The second row shows that the case of the name matters.
    const std::vector<Case> cases = {
        {"last_round_result", std::string("null")},  // before any result was stored
        {"Last_Round_Result", ParamValue()},
        {"wallet_gc", ParamValue()},
        {"last_level", ParamValue()},
        {"total_sess", ParamValue()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HornRush::EventParameterMapping::GetParameterValue("Horn Rush", c.name), c.expected)
            << c.name;
    }
    // The same query now gives the new value, so the mapping must not keep an earlier answer.
    HornRush::PlayerProfile::Setlast_round_result("won");
    EXPECT_EQ(HornRush::EventParameterMapping::GetParameterValue("Horn Rush", "last_round_result"),
              ParamValue(std::string("won")));
    EXPECT_EQ(HornRush::EventParameterMapping::APP_NAME, HornRush::GameConfig::APP_NAME);
}

TEST(GameEventParameterMapping, StartingTrackingReportsTheLaunchWithTheProfilesValues) {
    auto log = AnalyticsTestKit::UseMemorySdk();
    AnalyticsTestKit::At(AnalyticsTestKit::kStart);
    // Has to be stored before tracking starts, because the launch event is expected to carry it.
    HornRush::PlayerProfile::Setlast_round_result("lost");
    HornRush::EventParameterMapping::StartTracking();
    const auto events = AnalyticsTestKit::AnalyticsEvents(*log);
    // An assertion rather than an expectation, as events[0] is read below and must be the
    // first_launch event.
    ASSERT_EQ(AnalyticsTestKit::EventNames(events),
              (std::vector<std::string>{"first_launch", "session_start", "session_start"}));
    // The game's custom value, and the platform source reading the same profile.
    EXPECT_EQ(AnalyticsTestKit::Text(events[0].userProperties, "last_round_result"), "lost");
    EXPECT_EQ(Velmora::EventParameterMapping::GetParameterValue("Velmora", "last_round_result"),
              ParamValue(std::string("lost")));
}
