/*
 * Holds one event's token from construction on, plus a revenue and a transaction id that stay
 * unset until their setters run.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Platform::Sdk {

// One event for the attribution service, identified by its token alone.
class AttributionEvent {
public:
    explicit AttributionEvent(std::string token) : token_(std::move(token)) {}

    // Amount and currency are stored together, unchecked; a second call replaces both instead of
    // adding up.
    void SetRevenue(double amount, std::string currency) {
        revenue_ = amount;
        currency_ = std::move(currency);
    }
    void SetTransactionId(std::string transactionId) { transactionId_ = std::move(transactionId); }

    const std::string& Token() const { return token_; }
    const std::optional<double>& Revenue() const { return revenue_; }
    const std::string& Currency() const { return currency_; }
    const std::optional<std::string>& TransactionId() const { return transactionId_; }

private:
    std::string token_;
    std::optional<double> revenue_;
    // Empty until SetRevenue runs; revenue_ tells whether an amount was set, and 0.0 counts as
    // set.
    std::string currency_;
    std::optional<std::string> transactionId_;
};

}  // namespace Platform::Sdk
