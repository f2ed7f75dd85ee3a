#pragma once

#include <functional>
#include <string>

#include "platform/sdk/AttributionConfig.h"
#include "platform/sdk/AttributionEvent.h"

namespace Platform::Sdk {

// The attribution service: started once with its configuration, then events by token. The
// attribution itself arrives later through the configuration's callback, on the main thread.
class IAttribution {
public:
    virtual ~IAttribution() = default;

    virtual void Start(const AttributionConfig& config) = 0;
    virtual void RequestAdvertisingId(std::function<void(const std::string&)> callback) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;

    virtual void Tick() {}
};

}  // namespace Platform::Sdk
