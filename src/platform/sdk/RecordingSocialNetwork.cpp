#include "platform/sdk/RecordingSocialNetwork.h"

#include "platform/sdk/SdkJson.h"

namespace Platform::Sdk {

namespace {
constexpr std::string_view kKind = "social";
}

RecordingSocialNetwork::RecordingSocialNetwork(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

void RecordingSocialNetwork::Init(std::function<void()> onInitComplete) {
    log_->Append(kKind, CallRecord("Init"));
    // A second Init while one is running, or after it finished, still answers on a later frame.
    initPending_ = true;
    if (onInitComplete) {
        completions_.push_back(std::move(onInitComplete));
    }
}

void RecordingSocialNetwork::ActivateApp() {
    log_->Append(kKind, CallRecord("ActivateApp"));
}

void RecordingSocialNetwork::LogAppEvent(const std::string& name) {
    auto r = CallRecord("LogAppEvent");
    r.Set("name", name);
    log_->Append(kKind, r);
}

void RecordingSocialNetwork::LogPurchase(double amount, const std::string& currency,
                                         const Properties& parameters) {
    auto r = CallRecord("LogPurchase");
    r.Set("amount", amount);
    r.Set("currency", currency);
    r.Set("parameters", ToJson(&parameters));
    log_->Append(kKind, r);
}

void RecordingSocialNetwork::Tick() {
    if (!initPending_) {
        return;
    }
    initPending_ = false;
    initialized_ = true;
    // Callbacks may call back into this layer (log events, init again); run them from a copy.
    auto completions = std::move(completions_);
    completions_.clear();
    for (auto& done : completions) {
        done();
    }
}

}  // namespace Platform::Sdk
