/*
 * Forwards event names, and purchases for revenue events, to the social-network SDK. LogEvent is
 * the entry point: while the SDK is not ready it stores the name through CacheEvent, and
 * OnInitComplete later sends the stored names through LogEvent again. Readiness is asked of the
 * SDK on each call.
 */
#include "analytics/core/FacebookProvider.h"

#include <algorithm>

#include "analytics/attribution/SdkSetup.h"
#include "analytics/core/ProviderTypes.h"
#include "analytics/core/RevenueValues.h"

namespace Orlo::Analytics::Providers {

namespace {
Platform::Sdk::ISocialNetwork& Sdk() {
    return Velmora::Core::SdkSetup::Social();
}
}  // namespace

std::string FacebookProvider::ProviderName() const {
    return ProviderTypes::Facebook;
}

void FacebookProvider::Init() {
    if (Sdk().IsInitialized()) {
        return;
    }
    SetIsInitialized(true);
    // The registry keeps its providers for the whole process, so `this` outlives the callback.
    Sdk().Init([this] { OnInitComplete(); });
}

void FacebookProvider::OnInitComplete() {
    // If the SDK is still not initialised, the names stay cached rather than being lost.
    if (!Sdk().IsInitialized() || !cachedEvents || cachedEvents->empty()) {
        return;
    }
    // The loop runs over a local list because LogEvent may append to cachedEvents. The clear puts
    // the moved-from vector back into a known empty state.
    const std::vector<std::string> names = std::move(*cachedEvents);
    cachedEvents->clear();
    for (const auto& name : names) {
        LogEvent(name, false, "", nullptr, nullptr);
    }
}

void FacebookProvider::CacheEvent(const std::string& eventName) {
    if (!cachedEvents) {
        cachedEvents.emplace();
    }
    if (std::find(cachedEvents->begin(), cachedEvents->end(), eventName) == cachedEvents->end()) {
        cachedEvents->push_back(eventName);
    }
}

void FacebookProvider::LogEvent(const std::string& eventName, bool isRevenue, const std::string& eventToken,
                                const Dict* eventParameters, const Dict* userParameters) {
    // The pre and post steps also run for an event that is only cached, so a cached name passes
    // through them a second time when it is replayed.
    PreLogEvent(eventName, eventParameters, userParameters);
    // The SDK's own state decides, not IsInitialized: that turns true as soon as the SDK starts.
    if (!Sdk().IsInitialized()) {
        CacheEvent(eventName);
    } else {
        Sdk().LogAppEvent(eventName);
        if (isRevenue) {
            const RevenueValues v = RevenueValues::Read(eventParameters);
            LogRevenue(eventToken, v.productId, v.price, v.transactionId);
        }
    }
    PostLogEvent(eventName, eventParameters, userParameters);
}

void FacebookProvider::LogRevenue(const std::optional<std::string>& /*purchaseToken*/,
                                  const std::optional<std::string>& productId, double price,
                                  const std::optional<std::string>& /*transactionId*/) {
    if (!Sdk().IsInitialized()) {
        return;
    }
    // The key is sent in either case; without a product id it carries a default-constructed value.
    const Platform::Sdk::Properties parameters = {
        {"iap_pkgnm", productId ? Platform::Sdk::Value(*productId) : Platform::Sdk::Value()}};
    Sdk().LogPurchase(price, "USD", parameters);
}

void FacebookProvider::ClearCachedEvents() {
    if (cachedEvents) {
        cachedEvents->clear();
    }
}

}  // namespace Orlo::Analytics::Providers
