#pragma once

#include <cstddef>
#include <string>

namespace Platform::Sdk {

// How product-analytics events travel to an upload endpoint. An empty endpoint switches the
// upload off (events are only recorded locally).
struct UploadSettings {
    std::string endpoint;
    std::size_t batchSize = 50;
    // A batch smaller than batchSize waits at most this long for company.
    double flushIntervalSeconds = 5.0;
    // Retries after a failed batch wait retryInitialSeconds, doubling up to retryMaxSeconds.
    double retryInitialSeconds = 2.0;
    double retryMaxSeconds = 300.0;
    double requestTimeoutSeconds = 15.0;
    // At exit the events still waiting get this long in all to go out (the rest wait for the
    // next run), so quitting never hangs on an endpoint that does not answer.
    double exitFlushSeconds = 2.0;
    // Most events kept while the endpoint cannot be reached; beyond it the oldest are dropped.
    std::size_t outboxLimit = 5000;

    bool Enabled() const { return !endpoint.empty(); }
};

}  // namespace Platform::Sdk
