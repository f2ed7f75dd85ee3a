/*
 * Checks how AdjustManager turns attribution reports into install fields and listener calls, how
 * it tracks events and purchases, and how SdkSetup turns settings into an SDK configuration. Most
 * manager tests first install an in-memory call log with UseMemorySdk, then drive the manager and
 * read the log or the captured callbacks. Where attribution matters, a Tick comes before the
 * expectations. The settings tests write their values first, then read the resulting configuration
 * or services.
 */
#include "analytics/attribution/AdjustManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsTestKit.h"
#include "analytics/attribution/SdkSetup.h"
#include "framework/storage/Settings.h"
#include "platform/log/Log.h"
#include "platform/sdk/RecordingAttribution.h"
#include "platform/sdk/RecordingProductAnalytics.h"

using namespace AnalyticsTestKit;
using Orlo::Core::ParamDict;
using Orlo::Core::ParamValue;
using Velmora::Core::AdjustManager;

namespace {

// Copies of the dictionaries received, oldest first. The first test expects this to be empty when
// it starts, because it compares the size with the step number.
std::vector<ParamDict> seenAttributions;
// Keeps the address as well as the copy, since equal copies could not show whether one dictionary
// object is reused. It is compared, never dereferenced.
const ParamDict* lastAttributionObject = nullptr;
void OnAttribution(const ParamDict& d) {
    seenAttributions.push_back(d);
    lastAttributionObject = &d;
}

std::vector<ParamDict> seenRevenue;
void OnRevenue(const ParamDict& d) {
    seenRevenue.push_back(d);
}

// A reference cast throws std::bad_cast when the configured service has another type, so a wrong
// set-up shows here rather than as a null pointer later.
Platform::Sdk::RecordingAttribution& Sdk() {
    return dynamic_cast<Platform::Sdk::RecordingAttribution&>(Platform::Sdk::SdkServices::Attribution());
}

std::string TextOf(const ParamDict& d, const char* key) {
    const ParamValue* v = d.Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
}

}  // namespace

// Walks three reports through one manager. The first comes from the attribution given to
// UseMemorySdk; the next two are partial, so the expected rows mix new parts with kept ones: step
// 1 adds the campaign spring, and step 2 changes only the source, to AdNet.
TEST(AdjustManager, KeepsTheAttributionAndPassesTheSameDictionaryOn) {
    UseMemorySdk({"Organic", "Organic", std::nullopt});
    AdjustManager::Init(&OnAttribution, nullptr, nullptr);
    struct Step {
        std::optional<Platform::Sdk::Attribution> report;  // none: the first one, from the start
        const char* type;
        const char* source;
        std::optional<std::string> campaign;
        // Expected dictionary size: type and source make 2, and a known campaign adds a third.
        std::size_t entries;
    };
    const std::vector<Step> steps = {
        {std::nullopt, "organic", "Organic", std::nullopt, 2},
        // Exact comparison: a lower-case tracker name is acquired. Missing parts keep their values.
        {Platform::Sdk::Attribution{"organic", std::nullopt, "spring"}, "ua", "Organic", "spring", 3},
        {Platform::Sdk::Attribution{std::nullopt, "AdNet", std::nullopt}, "ua", "AdNet", "spring", 3},
    };
    const ParamDict* first = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        if (s.report) {
            Sdk().ReportAttribution(*s.report);
        }
        Platform::Sdk::SdkServices::Tick();
        auto& m = AdjustManager::Instance();
        ASSERT_EQ(seenAttributions.size(), i + 1);
        EXPECT_EQ(m.InstallType.value_or("<none>"), s.type) << i;
        EXPECT_EQ(m.InstallSource.value_or("<none>"), s.source) << i;
        EXPECT_EQ(m.InstallCampaign, s.campaign) << i;
        EXPECT_EQ(seenAttributions.back().Count(), s.entries) << i;
        EXPECT_EQ(TextOf(seenAttributions.back(), "qhr_seg_install_type"), s.type) << i;
        // Step 0 stores the address and later steps must show the same one, so listeners see one
        // dictionary updated in place.
        first = first ? first : lastAttributionObject;
        EXPECT_EQ(lastAttributionObject, first) << "a new dictionary at step " << i;
    }
    EXPECT_EQ(TextOf(seenAttributions.back(), "qhr_seg_install_camp"), "spring");
}

// The settings are written before the manager is used here. Instance and Init both run, yet a
// single Start record is expected, so the second of them must not start the service again.
TEST(AdjustManager, StartsTheServiceOnceWithItsSettings) {
    auto log = UseMemorySdk();
    Orlo::Core::Settings::Set(AdjustManager::kAppTokenSetting, std::string("abcdef123456"));
    Orlo::Core::Settings::Set(AdjustManager::kRoundEndTokenSetting, std::string("rnd001"));
    AdjustManager::Instance();
    AdjustManager::Init(nullptr, nullptr, nullptr);
    AdjustManager::LogRoundEndEvent();
    const auto starts = log->Calls("attribution", "Start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(Text(starts[0], "app_token"), "abcdef123456");
    EXPECT_EQ(Text(starts[0], "environment"), "production");
    EXPECT_EQ(Text(starts[0], "log_level"), "suppress");
    EXPECT_EQ(log->Count("attribution", "RequestAdvertisingId"), 1u);
    const auto tracked = log->Calls("attribution", "TrackEvent");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(Text(tracked[0], "token"), "rnd001");
    EXPECT_TRUE(AdjustManager::Instance().IsInitialized);
}

TEST(AdjustManager, AListenerAddedTwiceIsSubscribedOnce) {
    UseMemorySdk();
    AdjustManager::Init(&OnAttribution, nullptr, &OnRevenue);
    AdjustManager::Init(&OnAttribution, nullptr, &OnRevenue);
    auto& m = AdjustManager::Instance();
    EXPECT_EQ(m.OnAdjustAttrChanged.Count(), 1u);
    EXPECT_EQ(m.OnAdjustRevEvtLogged.Count(), 1u);
    // Null arguments name no listener, so only the attribution one goes: the counts move from 1
    // and 1 to 0 and 1.
    AdjustManager::RemoveListeners(&OnAttribution, nullptr, nullptr);
    EXPECT_EQ(m.OnAdjustAttrChanged.Count(), 0u);
    EXPECT_EQ(m.OnAdjustRevEvtLogged.Count(), 1u);
}

TEST(AdjustManager, APurchaseTracksRevenueInDollarsAndTellsItsListeners) {
    auto log = UseMemorySdk();
    AdjustManager::Init(nullptr, nullptr, &OnRevenue);
    struct Case {
        std::optional<std::string> transaction;
        const char* tracked;  // transaction id as recorded
    };
    // An empty transaction id and a missing one must be recorded alike, with no transaction_id
    // text; only tx9 comes through.
    const std::vector<Case> cases = {
        {std::string(""), "<none>"}, {std::nullopt, "<none>"}, {std::string("tx9"), "tx9"}};
    for (const auto& c : cases) {
        // Both records are emptied for each case, so that the size checks of 1 count this purchase
        // alone.
        log->Clear();
        seenRevenue.clear();
        AdjustManager::LogInappPurchase(std::string("receipt"), 3, std::string("pack1"), std::string("gems"),
                                        c.transaction);
        const auto tracked = log->Calls("attribution", "TrackEvent");
        ASSERT_EQ(tracked.size(), 1u);
        EXPECT_EQ(Text(tracked[0], "token"), AdjustManager::ADJUST_PURCHASE_EVENT_TOKEN());
        EXPECT_DOUBLE_EQ(tracked[0].Find("revenue")->AsDouble(), 3.0);
        EXPECT_EQ(Text(tracked[0], "currency"), "USD");
        EXPECT_EQ(Text(tracked[0], "transaction_id"), c.tracked);
        ASSERT_EQ(seenRevenue.size(), 1u);
        const ParamDict expected{
            {"TYPE", std::string("gems")}, {"CURRVALUE", 3.0f}, {"IAP_PACK", std::string("pack1")}};
        EXPECT_EQ(seenRevenue[0], expected);
    }
}

// Each identifier is checked in its built-in form, then replaced by a malformed one. The reader
// must return that value as given and the log must name the setting's key, but the value itself
// must not appear there.
TEST(SdkSetup, ServiceIdentifiersHaveTheirFormsAndAreNeverLogged) {
    struct Case {
        const char* key;
        Velmora::Core::SdkSetup::IdForm form;
        std::string (*read)();
    };
    const std::vector<Case> cases = {
        {AdjustManager::kAppTokenSetting, Velmora::Core::SdkSetup::IdForm::LowerAlnum12,
         &AdjustManager::AdjustAPIKey},
        {AdjustManager::kPurchaseTokenSetting, Velmora::Core::SdkSetup::IdForm::LowerAlnum6,
         &AdjustManager::ADJUST_PURCHASE_EVENT_TOKEN},
        {AdjustManager::kRoundEndTokenSetting, Velmora::Core::SdkSetup::IdForm::LowerAlnum6,
         &AdjustManager::ADJUST_ROUND_END_EVENT_TOKEN},
    };
    Platform::Log::StartCapture();
    for (const auto& c : cases) {
        // The built-in defaults are well formed.
        EXPECT_TRUE(Velmora::Core::SdkSetup::HasForm(c.read(), c.form)) << c.key;
        Orlo::Core::Settings::Set(c.key, std::string("Not-A-Token-7Q"));
        EXPECT_EQ(c.read(), "Not-A-Token-7Q") << c.key;  // used as given
        EXPECT_TRUE(Platform::Log::CapturedContains(c.key)) << c.key;
    }
    EXPECT_FALSE(Platform::Log::CapturedContains("Not-A-Token-7Q"));
    using F = Velmora::Core::SdkSetup::IdForm;
    // The same id passes in lower case and fails in capitals. For Digits12 the failing text has
    // the right length, so its final letter alone causes the rejection.
    EXPECT_TRUE(Velmora::Core::SdkSetup::HasForm("0b9f3c1e-7a2d-4c5e-9f10-3a4b5c6d7e8f", F::Uuid));
    EXPECT_FALSE(Velmora::Core::SdkSetup::HasForm("0B9F3C1E-7A2D-4C5E-9F10-3A4B5C6D7E8F", F::Uuid));
    EXPECT_TRUE(Velmora::Core::SdkSetup::HasForm("123456789012", F::Digits12));
    EXPECT_FALSE(Velmora::Core::SdkSetup::HasForm("12345678901a", F::Digits12));
}

TEST(SdkSetup, UploadAndAttributionSettingsReachTheSdkConfiguration) {
    Orlo::Core::Settings::Set("attribution.report.tracker", std::string("Campaign Tracker"));
    Orlo::Core::Settings::Set("attribution.report.campaign", std::string("spring"));
    Orlo::Core::Settings::Set("analytics.upload.endpoint", std::string("http://127.0.0.1:9/batch"));
    Orlo::Core::Settings::Set("analytics.upload.batch_size", 7);
    // A negative limit is expected to fall back to the default in UploadSettings, while the batch
    // size of 7 is taken as it is.
    Orlo::Core::Settings::Set("analytics.upload.outbox_limit", -3);
    auto config = Velmora::Core::SdkSetup::ConfigFromSettings();
    EXPECT_EQ(config.attribution.trackerName.value_or(""), "Campaign Tracker");
    EXPECT_EQ(config.attribution.network.value_or(""), "Organic");
    EXPECT_EQ(config.attribution.campaign.value_or(""), "spring");
    EXPECT_EQ(config.upload.endpoint, "http://127.0.0.1:9/batch");
    EXPECT_EQ(config.upload.batchSize, 7u);
    EXPECT_EQ(config.upload.outboxLimit, Platform::Sdk::UploadSettings{}.outboxLimit);

    // Only the endpoint changes, to an ftp scheme, and upload must then count as disabled.
    Orlo::Core::Settings::Set("analytics.upload.endpoint", std::string("ftp://127.0.0.1/batch"));
    EXPECT_FALSE(Velmora::Core::SdkSetup::ConfigFromSettings().upload.Enabled());
}

TEST(SdkSetup, SettingsStillApplyWhenAnSdkWasUsedBeforeAnalytics) {
    // The push registration at start-up comes before analytics starts.
    Platform::Sdk::SdkServices::Push().SetShowInForeground(false);
    // Using Push first leaves the services configured with defaults, the state that
    // EnsureConfigured must still replace.
    EXPECT_TRUE(Platform::Sdk::SdkServices::IsDefaultConfigured());
    Orlo::Core::Settings::Set("attribution.report.network", std::string("AdNet"));
    Orlo::Core::Settings::Set("analytics.upload.endpoint", std::string("http://127.0.0.1:9/batch"));
    Velmora::Core::SdkSetup::EnsureConfigured();
    EXPECT_FALSE(Platform::Sdk::SdkServices::IsDefaultConfigured());
    auto& analytics = dynamic_cast<Platform::Sdk::RecordingProductAnalytics&>(
        Platform::Sdk::SdkServices::ProductAnalytics());
    // The uploader shows that the endpoint setting reached the new configuration; the install
    // source after the Tick shows the same for the network setting.
    EXPECT_NE(analytics.Uploader(), nullptr);
    AdjustManager::Instance();
    Platform::Sdk::SdkServices::Tick();
    EXPECT_EQ(AdjustManager::Instance().InstallSource.value_or(""), "AdNet");
}
