#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analytics/core/IAnalyticsProvider.h"

namespace Orlo::Analytics::Providers {

// Sends events to the social-network SDK as app events by name. Until the SDK reports that it is
// initialised, event names wait in a cache (each name once, nothing else kept) and go out when
// initialisation completes.
class FacebookProvider : public IAnalyticsProvider {
public:
    std::string ProviderName() const override;
    void Init() override;
    void OnInitComplete();
    void LogEvent(const std::string& eventName, bool isRevenue, const std::string& eventToken,
                  const Dict* eventParameters, const Dict* userParameters) override;
    void LogRevenue(const std::optional<std::string>& purchaseToken,
                    const std::optional<std::string>& productId, double price,
                    const std::optional<std::string>& transactionId) override;
    void ClearCachedEvents();

    // Null until the first name is cached.
    const std::optional<std::vector<std::string>>& CachedEvents() const { return cachedEvents; }

private:
    void CacheEvent(const std::string& eventName);

    std::optional<std::vector<std::string>> cachedEvents;
};

}  // namespace Orlo::Analytics::Providers
