/*
 * Moves queued events from the outbox to the endpoint, one HTTP transfer at a time. Tick drives
 * this without waiting and Flush does the same in a blocking loop; both go through StartBatch,
 * which builds the body and notes the last sequence number in it, and FinishBatch, which
 * acknowledges up to that number or schedules a retry. Events stay in the outbox during a
 * transfer, so a failed batch is simply built again from the front of the queue.
 */
#include "platform/sdk/EventUploader.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/clock/Clock.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"

namespace Platform::Sdk {

namespace {

// Rounds to the nearest millisecond instead of truncating: 0.0126 s gives 13, not 12.
std::int64_t ToMs(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

}  // namespace

// The outbox limit is read from the member settings_, already filled because it is declared before
// outbox_; the parameter has been moved from by then.
EventUploader::EventUploader(UploadSettings settings, std::filesystem::path outboxFile,
                             Net::HttpClient& client)
    : settings_(std::move(settings)), client_(client), outbox_(std::move(outboxFile), settings_.outboxLimit) {
    // A batch size of 0 would make StartBatch index entries[count - 1] with a count of 0.
    settings_.batchSize = std::max<std::size_t>(settings_.batchSize, 1);
    outbox_.Load();
    // Events left from an earlier run are overdue already.
    drain_ = !outbox_.Empty();
}

// The client is held by reference and may be called here, so it must outlive the uploader.
EventUploader::~EventUploader() {
    if (transfer_) {
        // Whatever was in flight stays in the outbox and goes out on the next run.
        client_.Cancel(transfer_);
    }
}

void EventUploader::Enqueue(const Json::Value& event) {
    // Only the event that ends an empty outbox sets the time, so the flush interval runs from the
    // oldest waiting event and later ones don't postpone it.
    if (outbox_.Empty()) {
        firstPendingMs_ = Clock::UtcMilliseconds();
    }
    outbox_.Add(event);
}

void EventUploader::Tick() {
    const std::int64_t now = Clock::UtcMilliseconds();
    if (transfer_) {
        client_.Poll();
        if (!transfer_->IsDone()) {
            return;
        }
        FinishBatch(now);
    }
    if (outbox_.Empty() || apiKey_.empty() || now < retryAtMs_) {
        return;
    }
    const bool full = outbox_.Size() >= settings_.batchSize;
    const bool waitedEnough = now - firstPendingMs_ >= ToMs(settings_.flushIntervalSeconds);
    // After a failure the back-off has already passed at this point, so the retry goes out
    // whatever the batch's size or age.
    if (full || drain_ || waitedEnough || failures_ > 0) {
        StartBatch(now);
    }
}

// Takes over a transfer that Tick left in flight, and doesn't look at retryAtMs_, so a pending
// back-off doesn't delay the first attempt.
bool EventUploader::Flush(double maxSeconds) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                              std::chrono::duration<double>(maxSeconds));
    while (!apiKey_.empty()) {
        if (!transfer_) {
            if (outbox_.Empty()) {
                break;
            }
            StartBatch(Clock::UtcMilliseconds());
        }
        while (!transfer_->IsDone()) {
            const double left = std::chrono::duration<double>(deadline - Steady::now()).count();
            if (left <= 0.0) {
                // The request stays open until the uploader goes; its events stay in the outbox.
                return false;
            }
            client_.WaitAll(std::min(left, 0.05));
        }
        const int failuresBefore = failures_;
        FinishBatch(Clock::UtcMilliseconds());
        if (failures_ > failuresBefore) {
            return false;
        }
    }
    return outbox_.Empty();
}

void EventUploader::StartBatch(std::int64_t /*nowMs*/) {
    const auto& entries = outbox_.Entries();
    const std::size_t count = std::min(settings_.batchSize, entries.size());
    body_ = "{\"api_key\":";
    Json::WriteTo(Json::Value(apiKey_), body_);
    body_ += ",\"events\":[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            body_ += ',';
        }
        body_ += entries[i].json;
    }
    body_ += "]}";
    // Kept as a number, not a count, so events added or dropped during the transfer don't shift
    // what gets acknowledged.
    batchLastSeq_ = entries[count - 1].seq;

    Net::HttpRequest request;
    request.method = "POST";
    request.url = settings_.endpoint;
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "*/*"}};
    request.body = std::move(body_);
    body_.clear();
    request.timeoutSeconds = settings_.requestTimeoutSeconds;
    request.connectTimeoutSeconds = std::min(settings_.requestTimeoutSeconds, 10.0);
    transfer_ = client_.Start(std::move(request));
}

void EventUploader::FinishBatch(std::int64_t nowMs) {
    auto transfer = std::move(transfer_);
    transfer_.reset();
    const long status = transfer->Status();
    if (transfer->Succeeded() && status >= 200 && status < 300) {
        if (failures_ > 0) {
            Log::Info("analytics upload to {} works again",
                      Net::HttpClient::RedactForLog(settings_.endpoint));
        }
        outbox_.Acknowledge(batchLastSeq_);
        failures_ = 0;
        retryAtMs_ = 0;
        drain_ = !outbox_.Empty();
        return;
    }
    ++failures_;
    // Doubles from the initial delay up to the maximum: with 5 s and 60 s the waits are 5, 10, 20,
    // 40, 60, 60. The exponent stops at 30 to keep the power bounded.
    const double delay = std::min(settings_.retryMaxSeconds,
                                  settings_.retryInitialSeconds * std::pow(2.0, std::min(failures_ - 1, 30)));
    retryAtMs_ = nowMs + ToMs(delay);
    const std::string reason = transfer->Succeeded() ? "status " + std::to_string(status) : transfer->Error();
    // One warning when the endpoint stops answering; the retries after it only at debug level.
    if (failures_ == 1) {
        Log::Warn("analytics upload to {} failed ({}); {} events kept, retrying with back-off",
                  Net::HttpClient::RedactForLog(settings_.endpoint), reason, outbox_.Size());
    } else {
        Log::Debug("analytics upload retry {} failed ({}); next in {:.0f} s", failures_, reason, delay);
    }
}

}  // namespace Platform::Sdk
