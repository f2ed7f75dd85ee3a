/*
 * Writes each service call to the call log and answers from stored values instead of a server.
 * Start and RequestAdvertisingId only note that an answer is due; Tick delivers it, so callbacks
 * never run inside the call that asked for them. Within a Tick, advertising id callbacks come
 * before the attribution report.
 */
#include "platform/sdk/RecordingAttribution.h"

#include "platform/log/Log.h"
#include "platform/sdk/SdkJson.h"

namespace Platform::Sdk {

namespace {

constexpr std::string_view kKind = "attribution";

// Any value other than Production is recorded as sandbox.
const char* EnvironmentName(AttributionEnvironment e) {
    return e == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* LogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value that matches none of the cases above.
    return "info";
}

Json::Value OptionalText(const std::optional<std::string>& text) {
    return text ? Json::Value(*text) : Json::Value();
}

}  // namespace

RecordingAttribution::RecordingAttribution(std::shared_ptr<CallLog> log, Attribution attribution,
                                           std::string advertisingId)
    : log_(std::move(log)), attribution_(std::move(attribution)), advertisingId_(std::move(advertisingId)) {}

// The call is recorded before the check for an earlier start, so a repeated Start still shows up
// in the log although the first configuration stays in force.
void RecordingAttribution::Start(const AttributionConfig& config) {
    auto r = CallRecord("Start");
    r.Set("app_token", config.AppToken());
    r.Set("environment", EnvironmentName(config.Environment()));
    r.Set("log_level", LogLevelName(config.LogLevel()));
    log_->Append(kKind, r);
    if (config_) {
        // The service runs once per process; a second start changes nothing.
        Log::Warn("attribution service started a second time; ignored");
        return;
    }
    config_ = config;
    attributionPending_ = true;
}

void RecordingAttribution::RequestAdvertisingId(std::function<void(const std::string&)> callback) {
    log_->Append(kKind, CallRecord("RequestAdvertisingId"));
    // An empty std::function would throw when Tick called it, so it is recorded but not queued.
    if (callback) {
        idCallbacks_.push_back(std::move(callback));
    }
}

void RecordingAttribution::TrackEvent(const AttributionEvent& event) {
    auto r = CallRecord("TrackEvent");
    r.Set("token", event.Token());
    // Currency is written only along with a revenue, while the transaction id is set on every
    // record, even when the event has none.
    if (event.Revenue()) {
        r.Set("revenue", *event.Revenue());
        r.Set("currency", event.Currency());
    }
    r.Set("transaction_id", OptionalText(event.TransactionId()));
    log_->Append(kKind, r);
}

void RecordingAttribution::ReportAttribution(Attribution attribution) {
    attribution_ = std::move(attribution);
    // Before Start there is no callback to report to, so the flag stays false and Start raises it.
    // Several reports between two Ticks end in one callback with the latest attribution.
    attributionPending_ = config_.has_value();
}

void RecordingAttribution::Tick() {
    if (!idCallbacks_.empty()) {
        // The list is taken out first because a callback may request the id again; that request
        // lands in idCallbacks_ and waits for the next Tick instead of growing the vector being
        // looped over.
        auto callbacks = std::move(idCallbacks_);
        idCallbacks_.clear();
        for (auto& cb : callbacks) {
            cb(advertisingId_);
        }
    }
    if (attributionPending_ && config_) {
        // Cleared before the callback runs, so a ReportAttribution made inside it raises the flag
        // again for the next Tick.
        attributionPending_ = false;
        auto r = CallRecord("AttributionChanged");
        r.Set("tracker_name", OptionalText(attribution_.trackerName));
        r.Set("network", OptionalText(attribution_.network));
        r.Set("campaign", OptionalText(attribution_.campaign));
        log_->Append(kKind, r);
        if (const auto& cb = config_->AttributionChangedCallback()) {
            // The callback gets a local copy, since a ReportAttribution from inside it would
            // overwrite attribution_ while it is still reading.
            const Attribution copy = attribution_;
            cb(copy);
        }
    }
}

}  // namespace Platform::Sdk
