#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Attribution.h"
#include "platform/sdk/CallLog.h"
#include "platform/sdk/IAttribution.h"

namespace Platform::Sdk {

// The attribution service of this build, every call recorded under "attribution". One frame
// after Start (the first Tick after it) it reports the attribution it was given, as the real
// service reports the install's attribution once it has asked its server.
class RecordingAttribution : public IAttribution {
public:
    RecordingAttribution(std::shared_ptr<CallLog> log, Attribution attribution, std::string advertisingId);

    void Start(const AttributionConfig& config) override;
    void RequestAdvertisingId(std::function<void(const std::string&)> callback) override;
    void TrackEvent(const AttributionEvent& event) override;
    void Tick() override;

    bool IsStarted() const { return config_.has_value(); }
    // Reports a new attribution through the started configuration's callback on the next Tick,
    // as when the service learns of a re-attribution. Before Start it replaces the attribution
    // reported after the start.
    void ReportAttribution(Attribution attribution);

private:
    std::shared_ptr<CallLog> log_;
    Attribution attribution_;
    std::string advertisingId_;
    std::optional<AttributionConfig> config_;
    bool attributionPending_ = false;
    std::vector<std::function<void(const std::string&)>> idCallbacks_;
};

}  // namespace Platform::Sdk
