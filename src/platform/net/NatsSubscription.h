#pragma once

#include "platform/net/NatsMessage.h"

#include <cstdint>
#include <memory>
#include <optional>

typedef struct __natsSubscription natsSubscription;

namespace Platform::Net {

// Messages of one subject, taken on the caller's own thread (the client library's threads only
// queue them), so game code never runs on a network thread.
class NatsSubscription {
public:
    explicit NatsSubscription(natsSubscription* subscription);
    virtual ~NatsSubscription();
    NatsSubscription(const NatsSubscription&) = delete;
    NatsSubscription& operator=(const NatsSubscription&) = delete;

    // The next queued message, waiting up to timeoutMs for one (0 = only what is already here).
    virtual std::optional<NatsMessage> Next(int timeoutMs = 0);

protected:
    // As Next; a message a stream delivered also gives its sequence number in the stream.
    std::optional<NatsMessage> Take(int timeoutMs, std::uint64_t* streamSequence);
    // Hands the subscription over to another handle (the old one goes).
    void Replace(natsSubscription* subscription);

private:
    struct Free {
        void operator()(natsSubscription* subscription) const;
    };
    std::unique_ptr<natsSubscription, Free> subscription_;
};

}  // namespace Platform::Net
