#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/json/Value.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/EventOutbox.h"
#include "platform/sdk/UploadSettings.h"

namespace Platform::Sdk {

// Sends product-analytics events to the upload endpoint in batches, without ever blocking the
// frame: every event goes into the outbox first, one batch at a time is in flight, and an event
// leaves the outbox only once the endpoint answered the batch with a 2xx status. Failed batches
// are retried, oldest first, with a doubling back-off, so the order of events is kept.
//
// The request is a JSON POST {"api_key": key, "events": [...]}; the key is only ever put into
// the request body, never into the outbox file or a log line.
class EventUploader {
public:
    EventUploader(UploadSettings settings, std::filesystem::path outboxFile, Net::HttpClient& client);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // Nothing is sent until a key is known.
    void SetApiKey(std::string key) { apiKey_ = std::move(key); }
    // The sequence number the next event gets: a stable id for the service to drop duplicates.
    std::uint64_t NextSeq() const { return outbox_.NextSeq(); }
    void Enqueue(const Json::Value& event);
    // Once per frame: collects a finished request and starts the next one when it is due.
    void Tick();
    // At exit, after the last events were logged: sends what is waiting, batch after batch,
    // blocking for at most maxSeconds in all (never call it from the frame loop). Stops at the
    // first failed batch; what is left stays in the outbox for the next run. True when nothing is
    // left.
    bool Flush(double maxSeconds);

    const EventOutbox& Outbox() const { return outbox_; }
    bool InFlight() const { return transfer_ != nullptr; }
    // Failed batches in a row; 0 once a batch got through.
    int Failures() const { return failures_; }
    const UploadSettings& Settings() const { return settings_; }

private:
    void StartBatch(std::int64_t nowMs);
    void FinishBatch(std::int64_t nowMs);

    UploadSettings settings_;
    Net::HttpClient& client_;
    EventOutbox outbox_;
    std::string apiKey_;
    std::shared_ptr<Net::HttpTransfer> transfer_;
    std::uint64_t batchLastSeq_ = 0;
    std::int64_t firstPendingMs_ = 0;
    std::int64_t retryAtMs_ = 0;
    int failures_ = 0;
    bool drain_ = false;  // a backlog is waiting: send without waiting for the flush interval
    std::string body_;
};

}  // namespace Platform::Sdk
