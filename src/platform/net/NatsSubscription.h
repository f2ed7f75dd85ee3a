#pragma once

#include "platform/net/NatsMessage.h"

#include <memory>
#include <optional>

typedef struct __natsSubscription natsSubscription;

namespace Platform::Net {

// Messages of one subject, taken on the caller's own thread (the client library's threads only
// queue them), so game code never runs on a network thread.
class NatsSubscription {
public:
    explicit NatsSubscription(natsSubscription* subscription);
    ~NatsSubscription();
    NatsSubscription(const NatsSubscription&) = delete;
    NatsSubscription& operator=(const NatsSubscription&) = delete;

    // The next queued message, waiting up to timeoutMs for one (0 = only what is already here).
    std::optional<NatsMessage> Next(int timeoutMs = 0);

private:
    struct Free {
        void operator()(natsSubscription* subscription) const;
    };
    std::unique_ptr<natsSubscription, Free> subscription_;
};

}  // namespace Platform::Net
