/*
 * Forwards events that carry a token to the attribution manager, as plain or revenue events.
 * LogEvent chooses between the two and runs the pre and post hooks around either, even when a
 * missing token means nothing is sent.
 */
#include "analytics/core/AdjustProvider.h"

#include "analytics/attribution/AdjustManager.h"
#include "analytics/core/ProviderTypes.h"
#include "analytics/core/RevenueValues.h"

namespace Orlo::Analytics::Providers {

std::string AdjustProvider::ProviderName() const {
    return ProviderTypes::Adjust;
}

void AdjustProvider::Init() {
    // No listeners are passed because this provider only needs the manager started, not its
    // callbacks.
    Velmora::Core::AdjustManager::Init(nullptr, nullptr, nullptr);
}

void AdjustProvider::LogEvent(const std::string& eventName, bool isRevenue, const std::string& eventToken,
                              const Dict* eventParameters, const Dict* userParameters) {
    PreLogEvent(eventName, eventParameters, userParameters);
    if (!eventToken.empty()) {
        if (isRevenue) {
            // The price and transaction id are read from the event's parameters, which are not
            // forwarded themselves.
            const RevenueValues v = RevenueValues::Read(eventParameters);
            LogRevenue(eventToken, v.productId, v.price, v.transactionId);
        } else {
            Velmora::Core::AdjustManager::TrackEvent(Platform::Sdk::AttributionEvent(eventToken));
        }
    }
    PostLogEvent(eventName, eventParameters, userParameters);
}

// LogEvent passes the event token as purchaseToken, so here it names the event to the SDK. The
// price is reported as US dollars without conversion, and the transaction id is set only when
// there is one.
void AdjustProvider::LogRevenue(const std::optional<std::string>& purchaseToken,
                                const std::optional<std::string>& /*productId*/, double price,
                                const std::optional<std::string>& transactionId) {
    Platform::Sdk::AttributionEvent event(purchaseToken.value_or(""));
    event.SetRevenue(price, "USD");
    if (transactionId && !transactionId->empty()) {
        event.SetTransactionId(*transactionId);
    }
    Velmora::Core::AdjustManager::TrackEvent(event);
}

// The name is ignored and the result is always empty.
std::string AdjustProvider::GetEventToken(const std::string& /*evntName*/) const {
    return {};
}

}  // namespace Orlo::Analytics::Providers
