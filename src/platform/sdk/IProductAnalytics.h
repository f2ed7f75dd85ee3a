#pragma once

#include <optional>
#include <string>

#include "platform/sdk/SdkValue.h"

namespace Platform::Sdk {

// The product-analytics service. A null property list and an empty one are different calls.
class IProductAnalytics {
public:
    virtual ~IProductAnalytics() = default;

    virtual void Initialize(const std::string& apiKey) = 0;
    virtual void SetUserProperties(const Properties* properties) = 0;
    virtual void LogEvent(const std::string& name, const Properties* properties) = 0;
    virtual void SetUserId(const std::optional<std::string>& userId) = 0;
    virtual void StartSession() = 0;
    virtual void EndSession() = 0;

    virtual void Tick() {}
    // At exit: delivers what an upload still holds, blocking for at most maxSeconds.
    virtual void Flush(double /*maxSeconds*/) {}
};

}  // namespace Platform::Sdk
