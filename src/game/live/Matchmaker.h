#pragma once

#include "game/live/PairingReply.h"
#include "game/live/SeekRequest.h"
#include "platform/net/NatsConnection.h"

#include <memory>
#include <string>

namespace HornRush::Live {

// The pairing service. Any number of them may serve one server side by side: seek requests are
// shared out through a queue group, and the waiting list lives in the server's key-value bucket,
// where every change is a compare-and-set. A seeker is only paired after it answered that it is
// still there, so one who cancelled or lost the connection is never paired.
class Matchmaker {
public:
    explicit Matchmaker(Platform::Net::NatsConnection& connection);

    // Opens the waiting list and the room stream and starts listening; false when the server
    // has no JetStream or refuses.
    bool Start();
    // Handles what arrives within timeoutMs (and whatever is queued behind it).
    void Serve(int timeoutMs);
    int Pairs() const { return pairs_; }

private:
    void HandleSeek(const SeekRequest& request);
    void HandleQuick(const SeekRequest& request);
    void HandleCreate(SeekRequest request);
    void HandleJoin(const SeekRequest& request);
    void HandleCancel(const SeekCancel& cancel);
    bool StillThere(const std::string& ticket);
    void Reply(const std::string& ticket, const PairingReply& reply);
    void Pair(const SeekRequest& waiting, const SeekRequest& arriving);

    Platform::Net::NatsConnection& connection_;
    std::unique_ptr<Platform::Net::NatsKeyValue> waiting_;
    std::unique_ptr<Platform::Net::NatsSubscription> seeks_;
    std::unique_ptr<Platform::Net::NatsSubscription> cancels_;
    int pairs_ = 0;
};

}  // namespace HornRush::Live
