/*
 * Tests the lookup that turns a parameter name into its present value for a product. Most answers
 * come from the tracking counters, the install values from the attribution manager, and the last
 * round's result from a source the caller registers. The tests fill those places with numbers that
 * differ where a mix-up would matter, then ask by name. A name without an answer gives a null
 * value, not an error.
 */
#include "analytics/tracking/EventParameterMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsTestKit.h"
#include "analytics/attribution/AdjustManager.h"
#include "analytics/tracking/AnalyticsParameterTracking.h"
#include "framework/core/ParamDict.h"
#include "framework/util/Util.h"

using namespace AnalyticsTestKit;
using Orlo::Core::ParamValue;
using Velmora::EventParameterMapping;
using C = Velmora::Analytics::AnalyticsParameterTracking;

namespace {
const std::string kGame = "Horn Rush";
}

TEST(EventParameterMapping, AnswersEachNameExactlyFromTheRightCounter) {
    UseMemorySdk();
    At(kStart);
    // Nine days of one session each make a total of 9, but only 7 over the newest seven entries,
    // so the two session names below can be told apart.
    for (int d = 0; d < 9; ++d) {  // nine days of one session each for the game
        At(kStart + d * kDay);
        C::setLastSessTimeStamp(kGame, kStart + d * kDay);
        C::IncrementSessionCount(kGame);
    }
    // If velm_total_sess read the platform's own total, it would answer 40 instead of 7.
    C::setTotalSessions("Velmora", 40);
    C::setTotalRoundsInSess(kGame, 4);
    C::setIncentAdViews(kGame, 3);
    // None of the names below answers with this 99; offer_dones gives the ad-view count set just
    // before.
    C::setOffersDone(kGame, 99);
    C::SetIAPLTV(0.f);
    EventParameterMapping::SetLastRoundResultSource([] { return std::optional<std::string>("lost"); });

    struct Case {
        const char* name;
        ParamValue expected;
    };
    // Names are matched character by character. "rounds_in_session " is known only with its
    // trailing space, and "Total_Sess" fails on letter case.
    const std::vector<Case> cases = {
        {"total_sess", std::int32_t{9}},
        {"velm_total_sess", std::int32_t{7}},  // the game's last seven days, not the platform's total
        {"rounds_in_session ", std::int32_t{4}},
        {"rounds_in_session", ParamValue()},
        {"Total_Sess", ParamValue()},
        {"offer_dones", std::int32_t{3}},
        {"inter_ad_views", std::int32_t{3}},
        {"incent_ad_views", std::int32_t{3}},
        {"velm_seg_payer_status", std::string("non-payer")},
        {"velm_seg_monet", std::string("non-payer")},
        {"last_round_result", std::string("lost")},
        {"sess_src", ParamValue()},
        {"wallet_gc", ParamValue()},
        {"app_code", ParamValue()},  // the hub holds no configuration yet
        {"last_session_date",
         EventParameterMapping::GetDateAsString(Orlo::Util::FromUnixTimestamp(kStart + 8 * kDay))},
        {"no_such_name", ParamValue()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventParameterMapping::GetParameterValue(kGame, c.name), c.expected) << c.name;
    }
}

TEST(EventParameterMapping, InstallValuesComeFromTheAttributionInLowerCase) {
    UseMemorySdk({"Some Tracker", "Ads NETWORK", "Spring Sale"});
    auto& m = Velmora::Core::AdjustManager::Instance();
    // The attribution arrives on a tick, so the install values can't be checked before it.
    Platform::Sdk::SdkServices::Tick();
    EXPECT_EQ(EventParameterMapping::GetParameterValue(kGame, "velm_seg_install_type"),
              ParamValue(std::string("ua")));
    EXPECT_EQ(EventParameterMapping::GetParameterValue(kGame, "velm_seg_install_src"),
              ParamValue(std::string("ads network")));
    // The network is turned to lower case, but the campaign keeps its capitals.
    EXPECT_EQ(EventParameterMapping::GetParameterValue(kGame, "velm_seg_install_camp"),
              ParamValue(std::string("Spring Sale")));
    // The source is read from the manager at each call, so a change there shows at once; a blank
    // one is answered with null.
    m.InstallSource = std::string("");
    EXPECT_EQ(EventParameterMapping::GetParameterValue(kGame, "velm_seg_install_src"), ParamValue());
}

TEST(EventParameterMapping, DatesAndDictionaries) {
    EXPECT_EQ(EventParameterMapping::GetDateAsString(Platform::DateTime::FromCivil(2018, 3, 5, 14, 7, 9)),
              "2018-03-05T14:07:09");
    // The dictionary keeps the order of the names asked for and holds an entry even for a null
    // value, unlike the configuration model's dictionary, which leaves such parameters out.
    const auto dict = EventParameterMapping::GetParameterDict(kGame, {"age", "wallet_gc"});
    ASSERT_EQ(dict.Count(), 2u);
    EXPECT_TRUE(Orlo::Core::IsNull(dict.Entries()[1].second));
    EXPECT_EQ(dict.Entries()[1].first, "wallet_gc");
}
