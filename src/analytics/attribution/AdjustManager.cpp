/*
 * Starts the attribution service on first use, sends events to it and passes what it reports on to
 * listeners. The single manager sits in Slot(); Instance() creates it and then runs SetUpAdjust,
 * so tracking an event or adding a listener is enough to start the service. A purchase goes to the
 * service first and to the revenue listeners after. Reports come back through
 * AttributionChangedCallback, which gathers them in attrDict and the Install fields before it
 * notifies anyone.
 */
#include "analytics/attribution/AdjustManager.h"

#include <cmath>
#include <memory>

#include "analytics/attribution/SdkSetup.h"
#include "platform/log/Log.h"
#include "platform/sdk/AttributionConfig.h"

namespace Velmora::Core {

namespace {

// Kept apart from Instance() so that Exists() can look at the pointer without creating the
// manager.
std::unique_ptr<AdjustManager>& Slot() {
    static std::unique_ptr<AdjustManager> instance;
    return instance;
}

// Two decimals, halves to the even neighbour.
double RoundToCents(double value) {
    // floor rounds downwards for negative values too, so frac stays in [0, 1). 0.125 scales to
    // 12.5, and the even 12 is kept: 0.12. 0.375 scales to 37.5, and the odd 37 moves up: 0.38.
    // The parity test compares with 0 and not 1 because fmod of a negative odd number gives -1.
    const double scaled = value * 100.0;
    const double floor = std::floor(scaled);
    const double frac = scaled - floor;
    double r = floor;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
        r = floor + 1.0;
    }
    return r / 100.0;
}

}  // namespace

std::string AdjustManager::AdjustAPIKey() {
    return SdkSetup::ServiceIdentifier(kAppTokenSetting, "hr7q2x9m4kdt", SdkSetup::IdForm::LowerAlnum12);
}
std::string AdjustManager::ADJUST_PURCHASE_EVENT_TOKEN() {
    return SdkSetup::ServiceIdentifier(kPurchaseTokenSetting, "pk3v8q", SdkSetup::IdForm::LowerAlnum6);
}
std::string AdjustManager::ADJUST_ROUND_END_EVENT_TOKEN() {
    return SdkSetup::ServiceIdentifier(kRoundEndTokenSetting, "rd9x2t", SdkSetup::IdForm::LowerAlnum6);
}

AdjustManager& AdjustManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // The pointer is stored before set-up begins, so a call to Instance() from within the
        // set-up finds this object and does not create a second one.
        slot.reset(new AdjustManager());
        slot->SetUpAdjust();
    }
    return *slot;
}

bool AdjustManager::Exists() {
    return Slot() != nullptr;
}

void AdjustManager::SetUpAdjust() {
    if (adjustObject) {
        return;
    }
    // Set before the service is called, so a nested or repeated call returns at the check above.
    adjustObject = true;
    Platform::Sdk::AttributionConfig config(AdjustAPIKey(), Platform::Sdk::AttributionEnvironment::Production,
                                            true);
    config.SetLogLevel(Platform::Sdk::AttributionLogLevel::Suppress);
    auto& sdk = SdkSetup::Attribution();
    sdk.RequestAdvertisingId([](const std::string&) {});
    // The callback has to be in the config before Start receives it. It holds a bare this, so the
    // manager must live as long as the service may call back; Slot() is never emptied once filled.
    config.SetAttributionChangedCallback(
        [this](const Platform::Sdk::Attribution& attribution) { AttributionChangedCallback(attribution); });
    sdk.Start(config);
}

void AdjustManager::Init(const AttrChanged::Listener& onAdjAttrChanged,
                         const EvtLogged::Listener& onEvtLogged,
                         const RevEvtLogged::Listener& onRevEvtLogged) {
    // Init may be repeated: the existing manager is reused, and AddListeners skips a listener it
    // already holds.
    Instance().IsInitialized = true;
    AddListeners(onAdjAttrChanged, onEvtLogged, onRevEvtLogged);
}

void AdjustManager::AddListeners(const AttrChanged::Listener& onAdjAttrChanged,
                                 const EvtLogged::Listener& onEvtLogged,
                                 const RevEvtLogged::Listener& onRevEvtLogged) {
    auto& m = Instance();
    // An empty listener is skipped, and one already held is not added again, or it would be told
    // of each event twice.
    if (onEvtLogged && !m.OnAdjustEvtLogged.Contains(onEvtLogged)) {
        m.OnAdjustEvtLogged.Add(onEvtLogged);
    }
    if (onRevEvtLogged && !m.OnAdjustRevEvtLogged.Contains(onRevEvtLogged)) {
        m.OnAdjustRevEvtLogged.Add(onRevEvtLogged);
    }
    if (onAdjAttrChanged && !m.OnAdjustAttrChanged.Contains(onAdjAttrChanged)) {
        m.OnAdjustAttrChanged.Add(onAdjAttrChanged);
    }
}

void AdjustManager::RemoveListeners(const AttrChanged::Listener& onAdjAttrChanged,
                                    const EvtLogged::Listener& onEvtLogged,
                                    const RevEvtLogged::Listener& onRevEvtLogged) {
    // Without this check, Instance() would create the manager and start the service just to remove
    // nothing.
    if (!Exists()) {
        return;
    }
    auto& m = Instance();
    if (onEvtLogged) {
        m.OnAdjustEvtLogged.Remove(onEvtLogged);
    }
    if (onRevEvtLogged) {
        m.OnAdjustRevEvtLogged.Remove(onRevEvtLogged);
    }
    if (onAdjAttrChanged) {
        m.OnAdjustAttrChanged.Remove(onAdjAttrChanged);
    }
}

void AdjustManager::TrackEvent(const Platform::Sdk::AttributionEvent& event) {
    Instance();  // the service is started before its first event
    SdkSetup::Attribution().TrackEvent(event);
}

void AdjustManager::LogEvent(const std::string& evtToken) {
    TrackEvent(Platform::Sdk::AttributionEvent(evtToken));
}

void AdjustManager::LogRoundEndEvent() {
    LogEvent(ADJUST_ROUND_END_EVENT_TOKEN());
}

void AdjustManager::LogInappPurchase(const std::optional<std::string>& /*receipt*/, std::int32_t defaultPrice,
                                     const std::optional<std::string>& productId,
                                     const std::optional<std::string>& iapType,
                                     const std::optional<std::string>& transactionId) {
    // The price counts whole dollars, not cents: 5 becomes 500.0, rounds to itself and goes out as
    // 5.0 USD. As a float it stays exact up to 16,777,216.
    const float revenue = static_cast<float>(RoundToCents(static_cast<double>(defaultPrice)));
    Platform::Sdk::AttributionEvent event(ADJUST_PURCHASE_EVENT_TOKEN());
    event.SetRevenue(revenue, "USD");
    // A missing or empty id leaves the event without a transaction id; the purchase is still
    // tracked.
    if (transactionId && !transactionId->empty()) {
        event.SetTransactionId(*transactionId);
    }
    TrackEvent(event);
    auto& m = Instance();
    if (m.OnAdjustRevEvtLogged.HasListeners()) {
        Dict revenueDict;
        // A missing type or product is entered as an empty value, so listeners find all three keys
        // in every notification.
        revenueDict.Add(TYPE_FIELD, iapType ? Orlo::Core::ParamValue(*iapType) : Orlo::Core::ParamValue());
        revenueDict.Add(CURRVAL_FIELD, revenue);
        revenueDict.Add(IAP_PACK_FIELD,
                        productId ? Orlo::Core::ParamValue(*productId) : Orlo::Core::ParamValue());
        m.OnAdjustRevEvtLogged.Raise(revenueDict);
    }
}

void AdjustManager::Log(const std::string& message) {
    // The message is passed as an argument and not as the format, so braces in it are printed as
    // they stand.
    Platform::Log::Debug("{}", message);
}

std::string AdjustManager::AdjParameter(const std::string& baseParam) {
    return std::string(GAME_CODE) + "_" + baseParam;
}

bool AdjustManager::Contains(const std::vector<std::string>* data, const std::string& value) {
    // A null list counts as an empty one.
    if (data == nullptr) {
        return false;
    }
    for (const auto& d : *data) {
        if (d == value) {
            return true;
        }
    }
    return false;
}

// Fields the report lacks are skipped, so earlier values stay. A report with only a network
// replaces the install source and keeps the type and campaign from before.
void AdjustManager::AttributionChangedCallback(const Platform::Sdk::Attribution& attribution) {
    if (attribution.trackerName) {
        // The match is exact: any other tracker name, even "organic" in lower case or an empty
        // one, counts as "ua".
        InstallType = *attribution.trackerName == "Organic" ? "organic" : "ua";
        attrDict.Set(AdjParameter("seg_install_type"), *InstallType);
    }
    if (attribution.network) {
        attrDict.Set(AdjParameter("seg_install_src"), *attribution.network);
        InstallSource = attribution.network;
    }
    if (attribution.campaign) {
        // Builds the same form of key as AdjParameter: "qhr_seg_install_camp".
        attrDict.Set(std::string(GAME_CODE) + "_seg_install_camp", *attribution.campaign);
        InstallCampaign = attribution.campaign;
    }
    // Listeners get everything gathered so far, not just what changed, and are called even when
    // the report held none of the three fields.
    if (OnAdjustAttrChanged.HasListeners()) {
        OnAdjustAttrChanged.Raise(attrDict);
    }
}

}  // namespace Velmora::Core
