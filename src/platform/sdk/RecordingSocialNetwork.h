#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/sdk/CallLog.h"
#include "platform/sdk/ISocialNetwork.h"

namespace Platform::Sdk {

// The social-network service of this build, every call recorded under "social". Like the real
// service it finishes initialising later: on the first Tick after Init, never inside Init.
class RecordingSocialNetwork : public ISocialNetwork {
public:
    explicit RecordingSocialNetwork(std::shared_ptr<CallLog> log);

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name) override;
    void LogPurchase(double amount, const std::string& currency, const Properties& parameters) override;
    void Tick() override;

private:
    std::shared_ptr<CallLog> log_;
    bool initialized_ = false;
    bool initPending_ = false;
    std::vector<std::function<void()>> completions_;
};

}  // namespace Platform::Sdk
