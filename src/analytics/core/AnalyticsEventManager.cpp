/*
 * Turns the switched-on provider settings into live provider objects and hands them out. Build
 * runs once, on the first call to Providers, and the result serves Find and later calls. Settings
 * must be loadable by then: with no items the registry is empty and stays so for the process.
 */
#include "analytics/core/AnalyticsEventManager.h"

#include "analytics/core/AdjustProvider.h"
#include "analytics/core/AmplitudeProvider.h"
#include "analytics/core/AnalyticsSettingsManager.h"
#include "analytics/core/FacebookProvider.h"
#include "analytics/core/ProviderTypes.h"
#include "platform/log/Log.h"

namespace Orlo::Analytics {

namespace {

using namespace Providers;

AnalyticsEventManager::Registry Build() {
    AnalyticsEventManager::Registry registry;
    const auto items = AnalyticsSettingsManager::Instance()->Items();
    if (!items) {
        return registry;
    }
    for (const auto& setting : *items) {
        if (!setting->IsActive()) {
            continue;
        }
        // A setting without a type becomes the empty text, which is handled like a type that has
        // no provider class.
        const std::string type = setting->ProviderType().value_or("");
        bool present = false;
        for (const auto& [name, provider] : registry) {
            present = present || name == type;
        }
        if (present) {
            // Each type once: the first switched-on setting counts.
            Platform::Log::Warn("analytics settings switch provider {} on twice; the first entry counts",
                                type);
            continue;
        }
        std::unique_ptr<IAnalyticsProvider> provider;
        if (type == ProviderTypes::Amplitude) {
            provider = std::make_unique<AmplitudeProvider>();
        } else if (type == ProviderTypes::Facebook) {
            provider = std::make_unique<FacebookProvider>();
        } else if (type == ProviderTypes::Adjust) {
            provider = std::make_unique<AdjustProvider>();
        }
        // A type without a class is passed over silently. It never enters the registry, so a
        // second entry of it does not trigger the warning above either.
        if (provider) {
            registry.emplace_back(type, std::move(provider));
        }
    }
    return registry;
}

}  // namespace

const AnalyticsEventManager::Registry& AnalyticsEventManager::Providers() {
    static const Registry registry = Build();
    return registry;
}

Orlo::Analytics::Providers::IAnalyticsProvider* AnalyticsEventManager::Find(std::string_view providerType) {
    for (const auto& [name, provider] : Providers()) {
        if (name == providerType) {
            // Ownership stays with the registry; the pointer must not be deleted.
            return provider.get();
        }
    }
    return nullptr;
}

}  // namespace Orlo::Analytics
