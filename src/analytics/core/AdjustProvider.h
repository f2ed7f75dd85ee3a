#pragma once

#include "analytics/core/IAnalyticsProvider.h"

namespace Orlo::Analytics::Providers {

// Sends events to the attribution SDK through the attribution manager. The token alone names an
// event there: events without a token send nothing, and neither names nor parameters are sent.
class AdjustProvider : public IAnalyticsProvider {
public:
    std::string ProviderName() const override;
    // Makes sure the attribution manager exists (which starts the SDK); keeps no state itself.
    void Init() override;
    void LogEvent(const std::string& eventName, bool isRevenue, const std::string& eventToken,
                  const Dict* eventParameters, const Dict* userParameters) override;
    void LogRevenue(const std::optional<std::string>& purchaseToken,
                    const std::optional<std::string>& productId, double price,
                    const std::optional<std::string>& transactionId) override;
    // Tokens come from the event configuration.
    std::string GetEventToken(const std::string& evntName) const;
};

}  // namespace Orlo::Analytics::Providers
