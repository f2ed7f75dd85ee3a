#pragma once

#include "analytics/core/IAnalyticsProvider.h"

namespace Orlo::Analytics::Providers {

// Sends events to the product-analytics SDK: user properties first, then the event with its
// parameters. Revenue events reach it as ordinary events.
class AmplitudeProvider : public IAnalyticsProvider {
public:
    struct CustomMethods {
        static constexpr const char* StartSession = "startsession";
        static constexpr const char* EndSession = "endsession";
    };
    static constexpr const char* kPlaceholderKey = "ADD_YOUR_KEY";

    std::string ProviderName() const override;
    // Raises Orlo::Util::InvalidOperationError while the API key is the placeholder.
    void Init() override;
    void LogEvent(const std::string& eventName, bool isRevenue, const std::string& eventToken,
                  const Dict* eventParameters, const Dict* userParameters) override;
    // "startsession" / "endsession", compared in lower case, once initialised.
    void LogCustom(const std::string& methodName, const Dict* eventParameters,
                   const Dict* userParameters) override;
    void SetUserId(const std::optional<std::string>& userId) override;
};

}  // namespace Orlo::Analytics::Providers
