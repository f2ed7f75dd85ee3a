#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/core/AnalyticsEvent.h"
#include "analytics/core/ParameterSource.h"
#include "framework/core/ParamDict.h"

namespace Velmora::Analytics {

// The static analytics front: game code logs through it (usually via the game event tracker).
// An event whose product name is "Velmora" is a platform event; any other name a game event.
// The first use of any member initialises the hub and the providers.
class GameAnalyticsManager {
public:
    static inline bool IsInitialized = false;

    static void Init();
    static void InitGame(const std::string& appCode, const std::string& productName,
                         const Orlo::Analytics::ParameterSource& paramConverter,
                         const Orlo::Core::ParamDict* _commonEvtParams);
    static void InitGame(const std::string& appCode, const Orlo::Analytics::ParameterSource& paramConverter,
                         const Orlo::Core::ParamDict* _commonEvtParams);

    // The caller's dictionary may gain the event's configured parameters.
    static void LogEvent(const std::string& productName, const std::string& eventName,
                         Orlo::Core::ParamDict* eventParameters);
    static void LogEvent(const std::string& productName, const std::string& eventName);
    static void LogEvent(const std::string& productName, const std::string& eventName, const std::string& key,
                         Orlo::Core::ParamValue value);
    static void LogAnalyticsEvent(const std::string& eventName);
    static void LogAnalyticsEvent(const std::string& eventName, Orlo::Core::ParamDict* eventParameters);
    static void LogAnalyticsEvent(const std::string& eventName, const std::string& key,
                                  Orlo::Core::ParamValue value);
    static void SetUserId(const std::optional<std::string>& userId);

    // The events of the application's own product.
    static std::vector<std::shared_ptr<Orlo::Analytics::AnalyticsEditor::AnalyticsEvent>> EVENTS();

    // The running application's product name: the setting "app.product_name", "Horn Rush" by
    // default. It must differ from the platform's name.
    static std::string ApplicationProductName();
    static bool IsGameProduct(const std::string& productName);
};

}  // namespace Velmora::Analytics
