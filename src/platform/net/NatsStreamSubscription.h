#pragma once

#include "platform/net/NatsSubscription.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

typedef struct __jsCtx jsCtx;

namespace Platform::Net {

// Every message a stream holds on one subject, from its first, in order and without gaps across
// reconnects. After the link comes back the server may no longer have the subscription's consumer
// (the server restarted, or it dropped a consumer nobody read for a few seconds) and would send
// nothing again, so after every reconnect the subscription is made anew from the message after
// the last one taken. Lives no longer than the connection it reads.
class NatsStreamSubscription final : public NatsSubscription {
public:
    // nullptr when the server refuses the subscription.
    static std::unique_ptr<NatsStreamSubscription> Open(jsCtx* jetStream, std::string subject,
                                                        const std::atomic<int>& reconnects);

    std::optional<NatsMessage> Next(int timeoutMs = 0) override;

    // How many times the subscription was made anew after a reconnect.
    int Renewals() const { return renewals_; }

private:
    NatsStreamSubscription(natsSubscription* subscription, jsCtx* jetStream, std::string subject,
                           const std::atomic<int>& reconnects, int reconnectsSeen);
    // A subscription that starts at the stream's message `from` (0: its first); nullptr on refusal.
    static natsSubscription* Subscribe(jsCtx* jetStream, const std::string& subject, std::uint64_t from);
    void RenewAfterReconnect();

    jsCtx* jetStream_;
    std::string subject_;
    const std::atomic<int>& reconnects_;
    int reconnectsSeen_;
    std::uint64_t lastSequence_ = 0;
    int renewals_ = 0;
    std::chrono::steady_clock::time_point lastAttempt_{};
};

}  // namespace Platform::Net
