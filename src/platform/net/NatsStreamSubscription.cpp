/*
 * Reads one stream subject through an ordered consumer and resumes it once the connection's
 * reconnect counter has moved. Next drives it all: each pass lets RenewAfterReconnect replace the
 * subscription if needed, then takes a message through the base class and notes its stream
 * sequence, which is where a later renewal picks up. Renewal therefore happens only while the
 * caller keeps calling Next. The jsCtx and the counter are borrowed and must outlive the object.
 */
#include "platform/net/NatsStreamSubscription.h"

#ifdef __EMSCRIPTEN__

namespace Platform::Net {

// A web page has no message-server client; no stream is ever read there.
std::unique_ptr<NatsStreamSubscription> NatsStreamSubscription::Open(jsCtx*, std::string,
                                                                     const std::atomic<int>&) {
    return nullptr;
}
std::optional<NatsMessage> NatsStreamSubscription::Next(int) {
    return std::nullopt;
}

}  // namespace Platform::Net

#else

#include <nats/nats.h>

#include <algorithm>

#include "platform/log/Log.h"

namespace Platform::Net {
namespace {

// The server answers a subscription at once on loopback; a longer wait would hold the caller's frame.
constexpr int kSubscribeWaitMs = 1000;
// Between two tries to renew a subscription the server refused.
constexpr auto kRetryEvery = std::chrono::milliseconds(250);
// Longer waits are taken in slices of this, so a reconnect during one is noticed.
constexpr int kWaitSliceMs = 100;

}  // namespace

std::unique_ptr<NatsStreamSubscription> NatsStreamSubscription::Open(jsCtx* jetStream, std::string subject,
                                                                     const std::atomic<int>& reconnects) {
    // Read before subscribing: a reconnect during Subscribe then leaves this count behind the live
    // one, so the first Next renews. Read afterwards, that reconnect would go unnoticed.
    const int seen = reconnects.load();
    natsSubscription* raw = Subscribe(jetStream, subject, 0);
    if (raw == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<NatsStreamSubscription>(
        new NatsStreamSubscription(raw, jetStream, std::move(subject), reconnects, seen));
}

NatsStreamSubscription::NatsStreamSubscription(natsSubscription* subscription, jsCtx* jetStream,
                                               std::string subject, const std::atomic<int>& reconnects,
                                               int reconnectsSeen)
    : NatsSubscription(subscription),
      jetStream_(jetStream),
      subject_(std::move(subject)),
      reconnects_(reconnects),
      reconnectsSeen_(reconnectsSeen) {}

natsSubscription* NatsStreamSubscription::Subscribe(jsCtx* jetStream, const std::string& subject,
                                                    std::uint64_t from) {
    jsOptions options;
    jsOptions_Init(&options);
    options.Wait = kSubscribeWaitMs;
    jsSubOptions subOptions;
    jsSubOptions_Init(&subOptions);
    subOptions.Ordered = true;
    if (from > 0) {
        subOptions.Config.DeliverPolicy = js_DeliverByStartSequence;
        subOptions.Config.OptStartSeq = from;
    } else {
        subOptions.Config.DeliverPolicy = js_DeliverAll;
    }
    natsSubscription* raw = nullptr;
    if (js_SubscribeSync(&raw, jetStream, subject.c_str(), &options, &subOptions, nullptr) != NATS_OK) {
        return nullptr;
    }
    return raw;
}

void NatsStreamSubscription::RenewAfterReconnect() {
    const int reconnects = reconnects_.load();
    const auto now = std::chrono::steady_clock::now();
    // Tests for a difference, so several reconnects between two calls cost one renewal.
    if (reconnects == reconnectsSeen_ || now - lastAttempt_ < kRetryEvery) {
        return;
    }
    lastAttempt_ = now;
    // With 41 as the last sequence taken, the new subscription starts at 42; with nothing taken
    // yet, 0 + 1 starts at the first message.
    natsSubscription* renewed = Subscribe(jetStream_, subject_, lastSequence_ + 1);
    if (renewed == nullptr) {
        Log::WarnOnce("nats-stream-renew",
                      "Message server: a stream subscription could not be renewed "
                      "after a reconnect; trying again");
        return;
    }
    // What the old one still had queued comes again from the new one, in order.
    Replace(renewed);
    // Stores the count read on entry, not a fresh one, so a reconnect during Subscribe triggers
    // another renewal. A refused try never gets here and is repeated.
    reconnectsSeen_ = reconnects;
    ++renewals_;
}

std::optional<NatsMessage> NatsStreamSubscription::Next(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        RenewAfterReconnect();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // With 250 ms left the waits are about 100, 100 and 50; a passed deadline clamps to 0.
        const int wait = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, kWaitSliceMs));
        std::uint64_t sequence = 0;
        if (auto message = Take(wait, &sequence)) {
            // The sequence stays 0 when a message's stream metadata cannot be read; max keeps that
            // from moving the resume point back.
            lastSequence_ = std::max(lastSequence_, sequence);
            return message;
        }
        // Checked after Take, so a timeout of 0 still gets one try.
        if (wait <= 0 || std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
    }
}

}  // namespace Platform::Net

#endif
