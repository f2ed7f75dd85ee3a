#pragma once

#include "game/live/PairingReply.h"
#include "game/live/SeekRequest.h"
#include "platform/net/NatsConnection.h"

#include <memory>
#include <optional>

namespace HornRush::Live {

// The client's half of pairing: sends the request, answers the matchmakers' "still there?" while
// it waits, and hands over their replies. Once cancelled or paired it stops answering, so it is
// never paired again.
class LiveSeeker {
public:
    LiveSeeker(Platform::Net::NatsConnection& connection, SeekRequest request);
    ~LiveSeeker();
    LiveSeeker(const LiveSeeker&) = delete;
    LiveSeeker& operator=(const LiveSeeker&) = delete;

    bool Start();
    // The next reply from a matchmaker, if one came within timeoutMs.
    std::optional<PairingReply> Poll(int timeoutMs = 0);
    void Cancel();
    bool Waiting() const { return alive_ != nullptr; }
    const SeekRequest& Request() const { return request_; }

private:
    void StopWaiting();

    Platform::Net::NatsConnection& connection_;
    SeekRequest request_;
    std::unique_ptr<Platform::Net::NatsSubscription> inbox_;
    std::unique_ptr<Platform::Net::NatsSubscription> alive_;
};

}  // namespace HornRush::Live
