#pragma once

#include <functional>
#include <string>

#include "platform/sdk/SdkValue.h"

namespace Platform::Sdk {

// The social-network service: initialisation with a completion callback, app activation, app
// events by name and purchases.
class ISocialNetwork {
public:
    virtual ~ISocialNetwork() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the initialisation; onInitComplete runs on the main thread once it is done, which is
    // never during this call.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    // An app event carries its name alone: no value to sum and no parameters.
    virtual void LogAppEvent(const std::string& name) = 0;
    virtual void LogPurchase(double amount, const std::string& currency, const Properties& parameters) = 0;

    virtual void Tick() {}
};

}  // namespace Platform::Sdk
