#pragma once

#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace Platform::Net {

// One transfer started by HttpClient. The client fills it in while it is advanced; callers
// hold it through a shared pointer and read it once IsDone() is true.
class HttpTransfer {
public:
    enum class State { Running, Succeeded, Failed, Cancelled };

    State GetState() const { return state_; }
    bool IsDone() const { return state_ != State::Running; }
    // The exchange completed (whatever the HTTP status). A file:// load that succeeded reports status 0.
    bool Succeeded() const { return state_ == State::Succeeded; }
    // HTTP status code of the final response, 0 when none arrived.
    long Status() const { return status_; }
    // The response body exactly as received.
    const std::string& Bytes() const { return body_; }
    std::string_view Text() const { return body_; }
    const HeaderList& ResponseHeaders() const { return responseHeaders_; }
    // Human-readable reason for a failure (empty on success). Never holds request headers.
    const std::string& Error() const { return error_; }
    // Request number given by the client, for log lines.
    unsigned long Id() const { return id_; }

private:
    friend struct HttpTransferWriter;  // the client's side, in HttpClient.cpp
    State state_ = State::Running;
    long status_ = 0;
    std::string body_;
    HeaderList responseHeaders_;
    std::string error_;
    unsigned long id_ = 0;
    std::size_t maxBytes_ = 0;
    bool overflow_ = false;
};

}  // namespace Platform::Net
