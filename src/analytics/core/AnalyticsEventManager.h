#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/core/IAnalyticsProvider.h"

namespace Orlo::Analytics {

// The provider registry: one provider for each setting the catalogue switches on, of a type that
// has a provider class, in the catalogue's order. Built on first access, never changed after.
class AnalyticsEventManager {
public:
    using Entry = std::pair<std::string, std::unique_ptr<Orlo::Analytics::Providers::IAnalyticsProvider>>;
    using Registry = std::vector<Entry>;

    static const Registry& Providers();
    // The provider of that type, or null.
    static Orlo::Analytics::Providers::IAnalyticsProvider* Find(std::string_view providerType);
};

}  // namespace Orlo::Analytics
