/*
 * Answers analytics parameter names with values through a fixed table that maps each name to a
 * small function. GetParameterValue finds the row and calls it with the product name, and
 * GetParameterDict repeats that for a list. Some rows read counters of the given product, while
 * others ignore it and read shared state. Values are fetched at the moment of the lookup, so a
 * caller gets the state of that instant. The only state kept here is the source of the last round
 * result, which the game has to register before that name has a value.
 */
#include "analytics/tracking/EventParameterMapping.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "analytics/attribution/AdjustManager.h"
#include "analytics/core/GameAnalyticsEventListener.h"
#include "analytics/tracking/AnalyticsParameterTracking.h"

namespace Velmora {

namespace {

using Analytics::AnalyticsParameterTracking;
using Orlo::Core::ParamValue;
using P = AnalyticsParameterTracking;

// Holds the registered source in a function-local static, returned by reference so that
// SetLastRoundResultSource can replace it and the "last_round_result" row can call it. It starts
// as an empty std::function.
EventParameterMapping::TextSource& LastRoundResult() {
    static EventParameterMapping::TextSource source;
    return source;
}

// Only a missing text becomes null. A text that is present but empty is passed on as an empty
// text, unlike in LowerOrNull.
ParamValue Text(const std::optional<std::string>& text) {
    return text ? ParamValue(*text) : ParamValue();
}

// Takes its argument by value and rewrites that copy, so the caller's string keeps its case. It
// works byte by byte under the current C locale.
std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower has undefined behaviour for negative
    // values, which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An attribution value in lower case; null when unknown or empty.
ParamValue LowerOrNull(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return {};
    }
    return Lower(*text);
}

using Row = ParamValue (*)(const std::string& product);

// Built once, on the first call. The keys are views of string literals, which live as long as the
// program; a key made from a temporary string would dangle. The lambdas must stay without
// captures, since only then do they convert to the plain function pointer Row. A name may appear
// once only, because the map keeps a single entry per key.
const std::unordered_map<std::string_view, Row>& Table() {
    static const std::unordered_map<std::string_view, Row> table = {
        {"total_sess", [](const std::string& p) -> ParamValue { return P::getTotalSessions(p); }},
        {"days_played", [](const std::string& p) -> ParamValue { return P::getDaysPlayed(p); }},
        {"total_rounds", [](const std::string& p) -> ParamValue { return P::getTotalRounds(p); }},
        // The configured name ends in a blank; without it the name is not answered.
        {"rounds_in_session ", [](const std::string& p) -> ParamValue { return P::getTotalRoundsInSess(p); }},
        {"total_lk_7d_sess", [](const std::string& p) -> ParamValue { return P::getTotal_lk_7d_sess(p); }},
        {"total_time", [](const std::string& p) -> ParamValue { return P::getTotalTime(p); }},
        {"time_in_session", [](const std::string& p) -> ParamValue { return P::getTimeInSession(p); }},
        {"age", [](const std::string& p) -> ParamValue { return P::getPlayerAge(p); }},
        {"last_session_date",
         [](const std::string& p) -> ParamValue {
             return EventParameterMapping::GetDateAsString(P::getLastSessDate(p));
         }},
        {"iap_sales", [](const std::string& p) -> ParamValue { return P::getIAPSales(p); }},
        {"iap_ltv", [](const std::string& p) -> ParamValue { return P::getIAPLTV(p); }},
        {"inter_ad_views", [](const std::string& p) -> ParamValue { return P::getInterAdViews(p); }},
        {"incent_ad_views", [](const std::string& p) -> ParamValue { return P::getIncentAdViews(p); }},
        {"offer_dones", [](const std::string& p) -> ParamValue { return P::getIncentAdViews(p); }},
        {"app_code",
         [](const std::string& p) -> ParamValue {
             return Text(Analytics::GameAnalyticsEventListener::getAppCode(p));
         }},
        {"last_round_result",
         [](const std::string&) -> ParamValue {
             // The source is tested first because calling an empty std::function throws. It is
             // asked again at each lookup, and may itself return no text, which also ends up as
             // null.
             return LastRoundResult() ? Text(LastRoundResult()()) : ParamValue();
         }},
        {"sess_src", [](const std::string&) -> ParamValue { return Text(P::SessionSrcNotifId); }},
        {"sess_src_notif_id", [](const std::string&) -> ParamValue { return Text(P::SessionSrcNotifId); }},
        {"velm_total_sess", [](const std::string& p) -> ParamValue { return P::getTotal_lk_7d_sess(p); }},
        {"velm_total_lk_7d_sess", [](const std::string&) -> ParamValue { return P::TotalSess_L_7(); }},
        {"velm_days_played", [](const std::string&) -> ParamValue { return P::DaysPlayed(); }},
        {"velm_total_rounds", [](const std::string&) -> ParamValue { return P::TotalRounds(); }},
        {"velm_session_total_rounds",
         [](const std::string&) -> ParamValue { return P::TotalRoundsInSess(); }},
        {"velm_total_time", [](const std::string&) -> ParamValue { return P::TotalTime(); }},
        {"time_in_velm_session", [](const std::string&) -> ParamValue { return P::TotalTime(); }},
        {"velm_age", [](const std::string&) -> ParamValue { return P::PlayerAge(); }},
        {"velm_last_session_date",
         [](const std::string&) -> ParamValue {
             return EventParameterMapping::GetDateAsString(P::LastSessDate());
         }},
        {"velm_games_played", [](const std::string&) -> ParamValue { return P::GamesPlayed(); }},
        {"velm_iap_sales", [](const std::string&) -> ParamValue { return P::IAPSales(); }},
        {"velm_iap_ltv", [](const std::string&) -> ParamValue { return P::IAPLTV(); }},
        {"velm_inter_ad_views", [](const std::string&) -> ParamValue { return P::InterAdViews(); }},
        {"velm_incent_ad_views", [](const std::string&) -> ParamValue { return P::IncentAdViews(); }},
        {"velm_offer_dones", [](const std::string&) -> ParamValue { return P::OffersDone(); }},
        {"velm_lk_seg_age", [](const std::string&) -> ParamValue { return P::SegAge(); }},
        {"velm_lk_seg_beh", [](const std::string&) -> ParamValue { return P::SegBeh(); }},
        {"velm_seg_payer_status", [](const std::string&) -> ParamValue { return P::PayerStatus(); }},
        {"velm_seg_monet", [](const std::string&) -> ParamValue { return P::SegMonet(); }},
        {"velm_seg_install_type",
         [](const std::string&) -> ParamValue {
             // Read from the manager at each lookup rather than stored in the table, so an install
             // type that arrives later is picked up.
             return LowerOrNull(Core::AdjustManager::Instance().InstallType);
         }},
        {"velm_seg_install_src",
         [](const std::string&) -> ParamValue {
             return LowerOrNull(Core::AdjustManager::Instance().InstallSource);
         }},
        {"velm_seg_install_camp",
         [](const std::string&) -> ParamValue {
             // The campaign keeps its original case, and an empty one stays an empty text, unlike
             // the type and source above.
             return Text(Core::AdjustManager::Instance().InstallCampaign);
         }},
        // "last_level", "last_level_group", "xp_level", the wallets and "event_src" have no value
        // in this game, like every name not listed here.
    };
    return table;
}

}  // namespace

// The match is exact and case-sensitive: "age" reaches its row, "Age" does not. An unknown name
// and a known name without a value both give null, so a caller cannot tell them apart from the
// result.
ParamValue EventParameterMapping::GetParameterValue(const std::string& productName,
                                                    const std::string& parameterName) {
    const auto& table = Table();
    const auto it = table.find(parameterName);
    return it == table.end() ? ParamValue() : it->second(productName);
}

// Each name is looked up separately, so a name that appears twice is evaluated twice. An empty
// list gives an empty dictionary.
Orlo::Core::ParamDict EventParameterMapping::GetParameterDict(const std::string& productName,
                                                              const std::vector<std::string>& paramlist) {
    Orlo::Core::ParamDict dict;
    for (const auto& name : paramlist) {
        dict.Set(name, GetParameterValue(productName, name));
    }
    return dict;
}

std::string EventParameterMapping::GetDateAsString(const Platform::DateTime& date) {
    // A date with a four-digit year needs 19 characters and the terminator, so 32 bytes leave
    // room. With longer numbers snprintf would cut the text short instead of writing past the
    // buffer.
    char text[32];
    // Zero padding keeps the fields at a fixed width: 7 March 2024, 9:05:00 becomes
    // "2024-03-07T09:05:00".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.Year(), date.Month(), date.Day(),
                  date.Hour(), date.Minute(), date.Second());
    return text;
}

// Replaces an earlier source, and an empty function makes "last_round_result" null again. The
// source stays in static storage until it is replaced, so whatever it captures by reference must
// live that long.
void EventParameterMapping::SetLastRoundResultSource(TextSource source) {
    LastRoundResult() = std::move(source);
}

}  // namespace Velmora
