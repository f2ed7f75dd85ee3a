/*
 * Records each service call first, then updates the state that later events are built from: user
 * id, user properties, session and key. LogEvent combines that state with the event into one JSON
 * object and hands it to the uploader, if there is one. The uploader does the sending, driven by
 * Tick during the game and by Flush at exit.
 */
#include "platform/sdk/RecordingProductAnalytics.h"

#include "platform/clock/Clock.h"
#include "platform/log/Log.h"
#include "platform/sdk/SdkJson.h"

namespace Platform::Sdk {

namespace {
constexpr std::string_view kKind = "analytics";
}

RecordingProductAnalytics::RecordingProductAnalytics(std::shared_ptr<CallLog> log, std::string deviceId,
                                                     std::unique_ptr<EventUploader> uploader)
    : log_(std::move(log)), deviceId_(std::move(deviceId)), uploader_(std::move(uploader)) {}

void RecordingProductAnalytics::Initialize(const std::string& apiKey) {
    // The key is a credential: the record says that one was given, not what it is.
    auto r = CallRecord("Initialize");
    r.Set("api_key_length", static_cast<std::int64_t>(apiKey.size()));
    log_->Append(kKind, r);
    // An empty key counts as not initialized, so LogEvent goes on recording events but queues
    // none.
    initialized_ = !apiKey.empty();
    apiKey_ = apiKey;
    if (uploader_) {
        uploader_->SetApiKey(apiKey);
    }
}

void RecordingProductAnalytics::SetUserProperties(const Properties* properties) {
    auto r = CallRecord("SetUserProperties");
    // Replaces the earlier properties as a whole; nothing is merged.
    userProperties_ = ToJson(properties);
    r.Set("properties", userProperties_);
    log_->Append(kKind, r);
}

// The record is written before the checks below, so the call log also holds events that are never
// uploaded.
void RecordingProductAnalytics::LogEvent(const std::string& name, const Properties* properties) {
    auto r = CallRecord("LogEvent");
    r.Set("name", name);
    auto eventProperties = ToJson(properties);
    r.Set("properties", eventProperties);
    log_->Append(kKind, r);
    if (!uploader_) {
        return;
    }
    if (!initialized_) {
        Log::WarnOnce("analytics-before-init", "product-analytics events before Initialize are not uploaded");
        return;
    }
    auto event = Json::Value::Object();
    event.Set("event_type", name);
    if (userId_) {
        event.Set("user_id", *userId_);
    }
    event.Set("device_id", deviceId_);
    event.Set("time", Clock::UtcMilliseconds());
    event.Set("session_id", sessionId_);
    // The number must be read before Enqueue uses it up: with device id "d1" and next number 7 the
    // event is stored as "d1-7", and a resend of the stored text carries the same id.
    event.Set("insert_id", deviceId_ + "-" + std::to_string(uploader_->NextSeq()));
    // Only null properties are left out and an empty object is still sent, whereas user properties
    // need at least one entry.
    if (!eventProperties.IsNull()) {
        event.Set("event_properties", eventProperties);
    }
    if (userProperties_.IsObject() && !userProperties_.Empty()) {
        event.Set("user_properties", userProperties_);
    }
    uploader_->Enqueue(event);
}

void RecordingProductAnalytics::SetUserId(const std::optional<std::string>& userId) {
    auto r = CallRecord("SetUserId");
    r.Set("user_id", userId ? Json::Value(*userId) : Json::Value());
    log_->Append(kKind, r);
    userId_ = userId;
}

void RecordingProductAnalytics::StartSession() {
    // The start time in milliseconds doubles as the session id. Starting again without EndSession
    // just switches later events to the new id.
    sessionId_ = Clock::UtcMilliseconds();
    auto r = CallRecord("StartSession");
    r.Set("session_id", sessionId_);
    log_->Append(kKind, r);
}

void RecordingProductAnalytics::EndSession() {
    log_->Append(kKind, CallRecord("EndSession"));
    // Events logged outside a session carry the id -1.
    sessionId_ = -1;
}

void RecordingProductAnalytics::SetUploader(std::unique_ptr<EventUploader> uploader) {
    uploader_ = std::move(uploader);
    // Hands over a key that Initialize received earlier, so the two calls work in either order;
    // without it the new uploader would have no key and send nothing.
    if (uploader_ && apiKey_) {
        uploader_->SetApiKey(*apiKey_);
    }
}

void RecordingProductAnalytics::Tick() {
    if (uploader_) {
        uploader_->Tick();
    }
}

void RecordingProductAnalytics::Flush(double maxSeconds) {
    if (uploader_ && !uploader_->Flush(maxSeconds)) {
        Log::Info("analytics upload: {} events left for the next run", uploader_->Outbox().Size());
    }
}

}  // namespace Platform::Sdk
