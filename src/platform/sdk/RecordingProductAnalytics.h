#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/CallLog.h"
#include "platform/sdk/EventUploader.h"
#include "platform/sdk/IProductAnalytics.h"

namespace Platform::Sdk {

// The product-analytics service of this build: every call recorded under "analytics" and, when
// an uploader is given, every event logged after Initialize queued for upload with the user id,
// the latest user properties and the session it belongs to.
class RecordingProductAnalytics : public IProductAnalytics {
public:
    RecordingProductAnalytics(std::shared_ptr<CallLog> log, std::string deviceId,
                              std::unique_ptr<EventUploader> uploader = nullptr);

    void Initialize(const std::string& apiKey) override;
    void SetUserProperties(const Properties* properties) override;
    void LogEvent(const std::string& name, const Properties* properties) override;
    void SetUserId(const std::optional<std::string>& userId) override;
    void StartSession() override;
    void EndSession() override;
    void Tick() override;
    void Flush(double maxSeconds) override;

    bool IsInitialized() const { return initialized_; }
    EventUploader* Uploader() { return uploader_.get(); }
    // Starts uploading the events logged from now on.
    void SetUploader(std::unique_ptr<EventUploader> uploader);

private:
    std::shared_ptr<CallLog> log_;
    std::string deviceId_;
    std::unique_ptr<EventUploader> uploader_;
    bool initialized_ = false;
    std::optional<std::string> apiKey_;  // kept for an uploader set later; never recorded
    std::optional<std::string> userId_;
    Json::Value userProperties_;
    std::int64_t sessionId_ = -1;
};

}  // namespace Platform::Sdk
