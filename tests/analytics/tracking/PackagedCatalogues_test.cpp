/*
 * Checks the packaged event catalogues of two products against the tracker's event names and a
 * fixed set of parameter names. A catalogue is read from its JSON resource into an
 * AnalyticsConfigModel, which then answers the lookups. The checks run from events to parameters
 * and back: an event leads to its providers, its token and its parameter codes, the codes must
 * resolve to parameters, and the parameters must carry names from the set. The two tables at the
 * top are constant, so both products are held to the same lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "analytics/attribution/SdkSetup.h"
#include "analytics/core/AnalyticsConfigModel.h"
#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "framework/util/Util.h"

using Orlo::Analytics::AnalyticsEditor::AnalyticsConfigModel;
using Tracker = Velmora::Analytics::GameAnalyticsEventTracker;

namespace {

// Every name the platform source knows, the always-empty ones included.
const std::set<std::string> kKnownNames = {"total_sess",
                                           "days_played",
                                           "total_rounds",
                                           "rounds_in_session ",
                                           "total_lk_7d_sess",
                                           "total_time",
                                           "time_in_session",
                                           "age",
                                           "last_session_date",
                                           "iap_sales",
                                           "iap_ltv",
                                           "inter_ad_views",
                                           "incent_ad_views",
                                           "offer_dones",
                                           "app_code",
                                           "last_round_result",
                                           "sess_src",
                                           "sess_src_notif_id",
                                           "velm_total_sess",
                                           "velm_total_lk_7d_sess",
                                           "velm_days_played",
                                           "velm_total_rounds",
                                           "velm_session_total_rounds",
                                           "velm_total_time",
                                           "time_in_velm_session",
                                           "velm_age",
                                           "velm_last_session_date",
                                           "velm_games_played",
                                           "velm_iap_sales",
                                           "velm_iap_ltv",
                                           "velm_inter_ad_views",
                                           "velm_incent_ad_views",
                                           "velm_offer_dones",
                                           "velm_lk_seg_age",
                                           "velm_lk_seg_beh",
                                           "velm_seg_payer_status",
                                           "velm_seg_monet",
                                           "velm_seg_install_type",
                                           "velm_seg_install_src",
                                           "velm_seg_install_camp",
                                           "last_level",
                                           "last_level_group",
                                           "xp_level",
                                           "wallet_gc",
                                           "wallet_pc",
                                           "wallet_sc",
                                           "velm_wallet_sc",
                                           "event_src"};

// The tracker's own constants are used instead of literals, so a renamed event is looked up under
// its new text. A new event has to be added here by hand: once a catalogue lists it, the size
// check fails until this table has it too, for example 22 against 21.
const std::vector<std::string> kTrackerEvents = {
    Tracker::round_starting,   Tracker::round_ending,      Tracker::social,        Tracker::profile,
    Tracker::ui_open,          Tracker::unlock_feature,    Tracker::get_card,      Tracker::ftue,
    Tracker::ftue_skip,        Tracker::ftue_completed,    Tracker::first_launch,  Tracker::d1_retained,
    Tracker::d3_retained,      Tracker::d7_retained,       Tracker::d14_retained,  Tracker::d30_retained,
    Tracker::inter_ad_watched, Tracker::incent_ad_watched, Tracker::session_start, Tracker::session_end,
    Tracker::player_attr};

}  // namespace

TEST(PackagedCatalogues, ListEveryTrackerEventWithKnownProvidersAndDefinedCodes) {
    // Provider names are compared as exact text, so a different spelling or letter case in a
    // catalogue counts as unknown.
    const std::set<std::string> providers = {"Amplitude", "Facebook", "Adjust"};
    // The loop variable is a std::string because the list holds plain character pointers, and
    // joining one of those to "/Events" with + would not compile.
    for (const std::string product : {"Velmora", "Horn Rush"}) {
        const auto doc = Orlo::Util::DeSerializeJsonDocFromResource(product + "/Events");
        // A resource that did not load as an object ends the whole test here, since nothing after
        // it would have a catalogue to look at.
        ASSERT_TRUE(doc.IsObject()) << product;
        const AnalyticsConfigModel model(doc);
        // Together with the lookups below, the equal size rules out extra events: 21 distinct
        // names that are all found leave no room for a 22nd.
        EXPECT_EQ(model.AllEvents().size(), kTrackerEvents.size()) << product;
        for (const auto& name : kTrackerEvents) {
            const auto* event = model.FindEvent(name);
            // This has to be an ASSERT, because the lines below dereference the pointer.
            ASSERT_NE(event, nullptr) << product << " lacks " << name;
            EXPECT_FALSE(event->Providers().empty()) << product << " " << name;
            for (const auto& p : event->Providers()) {
                EXPECT_TRUE(providers.count(p)) << product << " " << name << " " << p;
            }
            // Begin and end come from two separate calls, which works only while Providers()
            // returns a reference to the same list.
            const bool adjust =
                std::count(event->Providers().begin(), event->Providers().end(), "Adjust") > 0;
            // A token must be present exactly when Adjust is among the providers. Amplitude alone
            // with no token compares false with false and passes, while Adjust with no token, or a
            // token without Adjust, fails.
            EXPECT_EQ(adjust, !event->Token().empty()) << product << " " << name;
            if (adjust) {
                EXPECT_TRUE(Velmora::Core::SdkSetup::HasForm(event->Token(),
                                                             Velmora::Core::SdkSetup::IdForm::LowerAlnum6))
                    << name;
            }
            // Event and user parameters follow the same rule, so one loop walks both through
            // pointers without copying them.
            for (const auto* list : {&event->Parameters(), &event->UserParameters()}) {
                for (const auto& code : *list) {
                    EXPECT_NE(model.FindParameter(code), nullptr) << product << " " << name << " " << code;
                }
            }
        }
        // This pass covers the parameters themselves, including ones that no event refers to. A
        // parameter without a name is still looked up, and the failure message shows its code
        // because there is no name to print.
        for (const auto& parameter : model.AllParameters()) {
            const std::string name = parameter->Name().value_or("");
            EXPECT_TRUE(kKnownNames.count(name)) << product << " " << parameter->Code;
            // Only the game's last round result is the game's own to answer.
            EXPECT_EQ(parameter->IsCustom(), product == "Horn Rush" && name == "last_round_result")
                << product << " " << name;
        }
    }
}
