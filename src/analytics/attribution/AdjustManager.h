#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/attribution/Notification.h"
#include "framework/core/ParamDict.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/AttributionEvent.h"

namespace Velmora::Core {

// The game's link to the attribution service: starts it once with the game's app token, keeps
// the install attribution it reports (for the analytics parameters and for subscribers), and
// tracks the game's fixed attribution events: a finished round and a purchase.
class AdjustManager {
public:
    using Dict = Orlo::Core::ParamDict;
    using AttrChanged = Orlo::Analytics::Notification<const Dict&>;
    using EvtLogged = Orlo::Analytics::Notification<const std::string&, const Dict&>;
    using RevEvtLogged = Orlo::Analytics::Notification<const Dict&>;

    // Deployment settings with built-in defaults of the service's form.
    static std::string AdjustAPIKey();                  // "attribution.app_token", 12 characters
    static std::string ADJUST_PURCHASE_EVENT_TOKEN();   // "attribution.purchase_event_token", 6
    static std::string ADJUST_ROUND_END_EVENT_TOKEN();  // "attribution.round_end_event_token", 6
    static constexpr const char* kAppTokenSetting = "attribution.app_token";
    static constexpr const char* kPurchaseTokenSetting = "attribution.purchase_event_token";
    static constexpr const char* kRoundEndTokenSetting = "attribution.round_end_event_token";

    static constexpr const char* GAME_CODE = "qhr";
    static constexpr const char* TYPE_FIELD = "TYPE";
    static constexpr const char* CURRVAL_FIELD = "CURRVALUE";
    static constexpr const char* IAP_PACK_FIELD = "IAP_PACK";

    // The process-wide manager; the first access creates it, which starts the attribution service.
    static AdjustManager& Instance();
    static bool Exists();

    // Makes sure the manager exists, marks it initialised and adds the given listeners.
    static void Init(const AttrChanged::Listener& onAdjAttrChanged, const EvtLogged::Listener& onEvtLogged,
                     const RevEvtLogged::Listener& onRevEvtLogged);
    // Adds each given listener unless its notification holds an equal one already.
    static void AddListeners(const AttrChanged::Listener& onAdjAttrChanged,
                             const EvtLogged::Listener& onEvtLogged,
                             const RevEvtLogged::Listener& onRevEvtLogged);
    static void RemoveListeners(const AttrChanged::Listener& onAdjAttrChanged,
                                const EvtLogged::Listener& onEvtLogged,
                                const RevEvtLogged::Listener& onRevEvtLogged);

    static void LogEvent(const std::string& evtToken);
    // The result screen calls this when a match ends.
    static void LogRoundEndEvent();
    static void LogInappPurchase(const std::optional<std::string>& receipt, std::int32_t defaultPrice,
                                 const std::optional<std::string>& productId,
                                 const std::optional<std::string>& iapType,
                                 const std::optional<std::string>& transactionId);
    // Tracks a prepared event (the "Adjust" analytics provider comes through here).
    static void TrackEvent(const Platform::Sdk::AttributionEvent& event);
    static void Log(const std::string& message);
    // "qhr_" + baseParam.
    static std::string AdjParameter(const std::string& baseParam);
    static bool Contains(const std::vector<std::string>* data, const std::string& value);

    // Called by the attribution service when the install attribution arrives or changes.
    void AttributionChangedCallback(const Platform::Sdk::Attribution& attribution);

    bool IsInitialized = false;
    EvtLogged OnAdjustEvtLogged;
    RevEvtLogged OnAdjustRevEvtLogged;
    AttrChanged OnAdjustAttrChanged;
    // Gathers the attribution values; the same object on every notification.
    Dict attrDict;
    std::optional<std::string> InstallType;
    std::optional<std::string> InstallSource;
    std::optional<std::string> InstallCampaign;

    AdjustManager(const AdjustManager&) = delete;
    AdjustManager& operator=(const AdjustManager&) = delete;

private:
    AdjustManager() = default;
    void SetUpAdjust();

    bool adjustObject = false;  // the service has been set up
};

}  // namespace Velmora::Core
