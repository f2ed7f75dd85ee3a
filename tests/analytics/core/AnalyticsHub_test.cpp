/*
 * Sends events through the whole hub, from GameAnalyticsManager through a product's configuration
 * to the providers, and reads the outcome from an in-memory record of SDK calls. StartHub
 * registers a platform product and a game product, each with its own configuration and value
 * source. Amplitude's calls are recorded under "analytics", Facebook's under "social" and Adjust's
 * under "attribution". The social SDK is ready only after a tick, so before it the tests look at
 * the Facebook provider's cached names, and after it at the recorded calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsTestKit.h"
#include "analytics/core/AmplitudeProvider.h"
#include "analytics/core/AnalyticsConfigModel.h"
#include "analytics/core/AnalyticsEventManager.h"
#include "analytics/core/FacebookProvider.h"
#include "analytics/core/GameAnalyticsEventListener.h"
#include "analytics/core/GameAnalyticsManager.h"
#include "framework/core/ModelError.h"
#include "framework/storage/Settings.h"
#include "framework/util/UtilErrors.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"
#include "platform/sdk/MemoryCallLog.h"

using namespace AnalyticsTestKit;
using Orlo::Analytics::AnalyticsEventManager;
using Orlo::Analytics::AnalyticsEditor::AnalyticsConfigModel;
using Orlo::Analytics::Providers::FacebookProvider;
using Orlo::Core::ParamDict;
using Orlo::Core::ParamValue;
using Velmora::Analytics::GameAnalyticsEventListener;
using Velmora::Analytics::GameAnalyticsManager;

namespace {

// The events cover the routing cases: one provider, several, none named, and a revenue event with
// and without a token. with_params lists codes that must add nothing of their own: nn has no name,
// the source returns null for nul, and "missing" is not defined at all. d1 and d2 share one name.
constexpr const char* kGameEvents = R"({
  "parameters":{
    "g1":{"name":"level_name","ic":true}, "p1":{"name":"plat_value"}, "u1":{"name":"user_value","ic":true},
    "nn":{"ic":true}, "d1":{"name":"dup","ic":true}, "d2":{"name":"dup"}, "nul":{"name":"nothing","ic":true}},
  "events":{
    "amp_only":{"providers":["Amplitude"],"params":["g1"],"userpar":["u1"]},
    "no_providers":{"params":["g1"]},
    "adj_tok":{"providers":["Amplitude","Adjust"],"tk":"abc123"},
    "rev":{"providers":["Adjust","Facebook"],"tk":"rev456","ir":true},
    "rev_notoken":{"providers":["Adjust"],"ir":true},
    "with_params":{"providers":["Amplitude"],"params":["g1","p1","nn","d1","d2","nul","missing"],"userpar":["u1"]}}})";

// u1 has the same code and name here as in the game's events, so only the prefix of its value
// tells which configuration answered.
constexpr const char* kPlatformEvents = R"({
  "parameters":{"u1":{"name":"user_value","ic":true}},
  "events":{"plat_evt":{"providers":["Amplitude"],"userpar":["u1"]}}})";

// The prefix in the value marks the source that produced it. The product argument is ignored, and
// "nothing" is the one name that gets a null value.
ParamValue GameSource(const std::string&, const std::string& name) {
    return name == "nothing" ? ParamValue() : ParamValue("game:" + name);
}
ParamValue PlatformSource(const std::string&, const std::string& name) {
    return ParamValue("plat:" + name);
}
ParamValue OtherSource(const std::string&, const std::string& name) {
    return ParamValue("other:" + name);
}

// The hub with both products configured, every packaged provider on, SDKs recording in memory.
std::shared_ptr<Platform::Sdk::MemoryCallLog> StartHub() {
    // The order matters: the recording SDK, both configurations and the platform source are in
    // place before InitGame registers the products that use them.
    auto log = UseMemorySdk();
    WriteCacheCopy("Horn Rush/Events", kGameEvents);
    WriteCacheCopy("Velmora/Events", kPlatformEvents);
    AnalyticsConfigModel::SetPlatformParameterSource(&PlatformSource);
    // Velmora is registered with PlatformSource as its own converter too, so even its "ic"
    // parameters come back with "plat:".
    GameAnalyticsManager::InitGame("velm", "Velmora", &PlatformSource, nullptr);
    GameAnalyticsManager::InitGame("qhx", "Horn Rush", &GameSource, nullptr);
    return log;
}

// Dereferences what Find returns, so call it only where Facebook is registered, as it is after
// StartHub. A provider of another type would make the cast throw std::bad_cast.
FacebookProvider& Facebook() {
    return dynamic_cast<FacebookProvider&>(*AnalyticsEventManager::Find("Facebook"));
}

std::string Json(const Platform::Json::Value& v) {
    return Platform::Json::Write(v);
}

}  // namespace

TEST(AnalyticsHub, RoutesConfiguredEventsToTheirProvidersAndOthersToEveryActiveOne) {
    auto log = StartHub();
    struct Case {
        const char* product;
        const char* event;
        bool amplitude;
        bool facebook;
        const char* adjustToken;  // "" = nothing tracked
    };
    // An event found in its product's configuration goes to the providers it names, and to none if
    // it names none. An event that isn't found goes to every active provider. So amp_only reaches
    // only Amplitude under Horn Rush, but also Facebook under Velmora, whose configuration doesn't
    // contain it.
    const std::vector<Case> cases = {
        {"Horn Rush", "amp_only", true, false, ""},      {"Horn Rush", "no_providers", false, false, ""},
        {"Horn Rush", "not_configured", true, true, ""},  // Adjust gets it with the empty token
        {"Horn Rush", "adj_tok", true, false, "abc123"}, {"Velmora", "plat_evt", true, false, ""},
        {"Velmora", "amp_only", true, true, ""},  // platform side does not know it
        {"velmora", "plat_evt", true, true, ""},  // only the exact name is the platform
    };
    for (const auto& c : cases) {
        // The call record and Facebook's cache both outlast an event, so both are emptied for each
        // case. No tick happens in this test, which is why Facebook's share is read from its
        // cache.
        log->Clear();
        Facebook().ClearCachedEvents();
        GameAnalyticsManager::LogEvent(c.product, c.event);
        EXPECT_EQ(Names(*log, "analytics", "LogEvent").size(), c.amplitude ? 1u : 0u)
            << c.product << " " << c.event;
        const auto& cached = Facebook().CachedEvents();
        EXPECT_EQ(cached && !cached->empty(), c.facebook) << c.product << " " << c.event;
        const auto tracked = log->Calls("attribution", "TrackEvent");
        if (*c.adjustToken) {
            ASSERT_EQ(tracked.size(), 1u) << c.event;
            EXPECT_EQ(Text(tracked[0], "token"), c.adjustToken);
        } else {
            EXPECT_TRUE(tracked.empty()) << c.product << " " << c.event;
        }
    }
}

TEST(AnalyticsHub, ConfiguredParametersJoinTheCallersAndUserParametersAlwaysGo) {
    auto log = StartHub();
    Platform::Log::StartCapture();
    struct Case {
        const char* what;
        const char* event;
        // No value here means a null pointer is passed to LogEvent. That differs from an empty
        // dictionary: the properties stay null and the configured values are not added.
        std::optional<ParamDict> given;
        const char* properties;
        const char* user;
    };
    // In with_params, g1 is custom and gives "game:level_name", p1 is not and gives
    // "plat:plat_value", and "dup" holds the value of d2. The user properties are sent even when
    // the caller's parameters are null.
    const std::vector<Case> cases = {
        {"empty dictionary: exactly the configured values", "with_params", ParamDict{},
         R"({"level_name":"game:level_name","plat_value":"plat:plat_value","dup":"plat:dup"})",
         R"({"user_value":"game:user_value"})"},
        {"null parameters stay null", "amp_only", std::nullopt, "null",
         R"({"user_value":"game:user_value"})"},
        {"caller's entries first", "amp_only", ParamDict{{"mine", std::int32_t{1}}},
         R"({"mine":1,"level_name":"game:level_name"})", R"({"user_value":"game:user_value"})"},
        {"a clash keeps the caller's value", "amp_only", ParamDict{{"level_name", std::string("caller")}},
         R"({"level_name":"caller"})", R"({"user_value":"game:user_value"})"},
        {"platform configuration, its own converter", "plat_evt", ParamDict{}, "{}",
         R"({"user_value":"plat:user_value"})"},
    };
    for (const auto& c : cases) {
        log->Clear();
        // LogEvent writes the configured entries into the dictionary it is given, so each case
        // passes a copy and keeps its own input as it was.
        std::optional<ParamDict> dict = c.given;
        const std::string product = std::string(c.event) == "plat_evt" ? "Velmora" : "Horn Rush";
        GameAnalyticsManager::LogEvent(product, c.event, dict ? &*dict : nullptr);
        const auto events = AnalyticsEvents(*log);
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(Json(events[0].properties), c.properties) << c.what;
        EXPECT_EQ(Json(events[0].userProperties), c.user) << c.what;
    }
    // A clash is only logged, not thrown, and the caller's value is kept. Capture has to start
    // before the loop for this line to be found.
    EXPECT_TRUE(Platform::Log::CapturedContains("parameter level_name is given twice"));

    // The caller's own dictionary is the one that gained the configured entries.
    ParamDict mine{{"mine", std::int32_t{1}}};
    GameAnalyticsManager::LogEvent("Horn Rush", "amp_only", &mine);
    EXPECT_TRUE(mine.ContainsKey("level_name"));
}

TEST(AnalyticsHub, AConfigurationStaysWithItsFirstConverterAndAppCode) {
    auto log = StartHub();
    // Registering a known product again changes neither its app code nor its source. Had
    // OtherSource taken over, the property below would read "other:level_name".
    GameAnalyticsManager::InitGame("zzz", "Horn Rush", &OtherSource, nullptr);
    EXPECT_EQ(GameAnalyticsEventListener::getAppCode("Horn Rush").value_or(""), "qhx");
    EXPECT_EQ(GameAnalyticsEventListener::getAppCode("Velmora").value_or(""), "velm");
    GameAnalyticsManager::LogEvent("Horn Rush", "amp_only");
    const auto events = AnalyticsEvents(*log);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Json(events[0].properties), R"({"level_name":"game:level_name"})");
}

TEST(AnalyticsHub, SocialEventsWaitAsNamesUntilTheSdkIsReady) {
    auto log = StartHub();
    // The social SDK's start is requested once while the hub is set up, although it can't take
    // events before the tick further down.
    EXPECT_EQ(log->Count("social", "Init"), 1u);
    GameAnalyticsManager::LogEvent("Horn Rush", "ui_open");
    GameAnalyticsManager::LogEvent("Horn Rush", "ui_open", "ui_name", std::string("qhr_main_menu"));
    ASSERT_TRUE(Facebook().CachedEvents());
    // Two reports of ui_open, one of them with a parameter, leave a single entry. The cache holds
    // names only, and a name already waiting is not added again.
    EXPECT_EQ(*Facebook().CachedEvents(), std::vector<std::string>{"ui_open"});
    // This is already true while events still wait, so IsInitialized can't be used to tell whether
    // calls reach the SDK.
    EXPECT_TRUE(Facebook().IsInitialized());
    EXPECT_TRUE(log->Calls("social", "LogAppEvent").empty());

    Platform::Sdk::SdkServices::Tick();  // the SDK finishes initialising
    EXPECT_EQ(Names(*log, "social", "LogAppEvent"), std::vector<std::string>{"ui_open"});
    // The cache still exists after the flush but is empty, and the next event goes straight to the
    // SDK.
    EXPECT_TRUE(Facebook().CachedEvents()->empty());

    GameAnalyticsManager::LogEvent("Horn Rush", "round_end");
    EXPECT_EQ(Names(*log, "social", "LogAppEvent"), (std::vector<std::string>{"ui_open", "round_end"}));
}

TEST(AnalyticsHub, RevenueEventsCarryPriceAndNaDefaults) {
    auto log = StartHub();
    ParamDict price{{"price", 1.99f}};
    GameAnalyticsManager::LogEvent("Horn Rush", "rev", &price);
    auto tracked = log->Calls("attribution", "TrackEvent");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(Text(tracked[0], "token"), "rev456");
    // 1.99f widened to double is about 1.9900000095, not 1.99, so the expected value goes through
    // the same cast.
    EXPECT_DOUBLE_EQ(tracked[0].Find("revenue")->AsDouble(), static_cast<double>(1.99f));
    // The caller gives only a price. The currency and the transaction id are filled in with "USD"
    // and "NA".
    EXPECT_EQ(Text(tracked[0], "currency"), "USD");
    EXPECT_EQ(Text(tracked[0], "transaction_id"), "NA");

    // No token: the attribution side sends nothing.
    log->Clear();
    GameAnalyticsManager::LogEvent("Horn Rush", "rev_notoken", &price);
    EXPECT_TRUE(log->Calls("attribution", "TrackEvent").empty());

    // Social side, once ready: the app event, then the purchase with the product "NA".
    Platform::Sdk::SdkServices::Tick();
    // The tick sends out the "rev" cached by the first report. Clearing after the tick keeps that
    // late call from being counted with the one below.
    log->Clear();
    GameAnalyticsManager::LogEvent("Horn Rush", "rev", &price);
    EXPECT_EQ(Names(*log, "social", "LogAppEvent"), std::vector<std::string>{"rev"});
    const auto purchases = log->Calls("social", "LogPurchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_DOUBLE_EQ(purchases[0].Find("amount")->AsDouble(), static_cast<double>(1.99f));
    EXPECT_EQ(Text(purchases[0], "currency"), "USD");
    EXPECT_EQ(Json(*purchases[0].Find("parameters")), R"({"iap_pkgnm":"NA"})");

    // A price that is not a 32-bit float is the caller's error.
    ParamDict wrong{{"price", std::int32_t{2}}};
    // The integer 2 is not converted to 2.0f: the value must already hold a float, or reading it
    // throws.
    EXPECT_THROW(GameAnalyticsManager::LogEvent("Horn Rush", "rev", &wrong), Orlo::Core::InvalidCastError);
}

TEST(AnalyticsHub, ThePlaceholderKeyStopsProviderStartWithItsMessage) {
    auto log = UseMemorySdk();
    // The key has to be set before Init, because starting the Amplitude provider is what reads it
    // and throws.
    Orlo::Core::Settings::Set("analytics.amplitude_api_key", std::string("ADD_YOUR_KEY"));
    try {
        GameAnalyticsManager::Init();
        // FAIL returns from the test at once, so the checks after the handler run only when the
        // expected error was thrown.
        FAIL() << "no error";
    } catch (const Orlo::Util::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "You need to update the API_KEY for your game");
    }
    // Providers after it in the registry were not started in that pass.
    EXPECT_EQ(log->Count("social", "Init"), 0u);
    // Amplitude's own SDK start is missing too, so the key is checked before the SDK is touched.
    EXPECT_EQ(log->Count("analytics", "Initialize"), 0u);
}

TEST(AnalyticsHub, SessionCommandsOfTheProductAnalyticsProviderIgnoreLetterCase) {
    auto log = StartHub();
    auto& amplitude = *AnalyticsEventManager::Find("Amplitude");
    EXPECT_TRUE(amplitude.IsInitialized());
    EXPECT_EQ(log->Count("analytics", "Initialize"), 1u);
    // LogCustom takes the command as a name and matches it in any letter case. "restart" is no
    // command, so both counts stay at one.
    amplitude.LogCustom("StartSession", nullptr, nullptr);
    amplitude.LogCustom("ENDSESSION", nullptr, nullptr);
    amplitude.LogCustom("restart", nullptr, nullptr);
    EXPECT_EQ(log->Count("analytics", "StartSession"), 1u);
    EXPECT_EQ(log->Count("analytics", "EndSession"), 1u);

    Orlo::Analytics::Providers::AmplitudeProvider fresh;  // never initialised
    fresh.LogCustom("startsession", nullptr, nullptr);
    // The count is still the one from the registered provider, so a provider that was never
    // initialised ignores the command.
    EXPECT_EQ(log->Count("analytics", "StartSession"), 1u);
    EXPECT_EQ(fresh.ToString(), "[IAnalyticsProvider: ProviderName=Amplitude, IsInitialized=False]");
}

TEST(AnalyticsHub, ARegistryHoldsOnlyTheProvidersSwitchedOn) {
    UseMemorySdk();
    // Facebook has no entry here and Adjust is off, so neither is registered. Kochava is on and
    // still doesn't appear, so a setting alone doesn't create a provider.
    WriteCacheCopy("Velmora/jsons/analytics",
                   R"({"analytics":[{"prov":"Amplitude","isact":true},{"prov":"Adjust","isact":false},
                                    {"prov":"Kochava","isact":true}]})");
    std::vector<std::string> names;
    for (const auto& [name, provider] : AnalyticsEventManager::Providers()) {
        names.push_back(name);
    }
    EXPECT_EQ(names, std::vector<std::string>{"Amplitude"});
}
