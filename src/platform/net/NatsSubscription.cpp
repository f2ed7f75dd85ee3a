#include "platform/net/NatsSubscription.h"

#ifdef __EMSCRIPTEN__

namespace Platform::Net {

// A web page has no message-server client; no subscription is ever made there.
void NatsSubscription::Free::operator()(natsSubscription*) const {}
NatsSubscription::NatsSubscription(natsSubscription* subscription) : subscription_(subscription) {}
NatsSubscription::~NatsSubscription() = default;
std::optional<NatsMessage> NatsSubscription::Next(int) {
    return std::nullopt;
}
std::optional<NatsMessage> NatsSubscription::Take(int, std::uint64_t*) {
    return std::nullopt;
}
void NatsSubscription::Replace(natsSubscription*) {}

}  // namespace Platform::Net

#else

#include <nats/nats.h>

namespace Platform::Net {

void NatsSubscription::Free::operator()(natsSubscription* subscription) const {
    // Destroy alone drops the interest; an explicit unsubscribe of a stream subscription would also
    // ask the server to delete its consumer and wait seconds for an answer that cannot come while
    // the link is down. The server drops such consumers by itself once nobody reads them.
    natsSubscription_Destroy(subscription);
}

NatsSubscription::NatsSubscription(natsSubscription* subscription) : subscription_(subscription) {}
NatsSubscription::~NatsSubscription() = default;

std::optional<NatsMessage> NatsSubscription::Next(int timeoutMs) {
    return Take(timeoutMs, nullptr);
}

std::optional<NatsMessage> NatsSubscription::Take(int timeoutMs, std::uint64_t* streamSequence) {
    // Games poll every frame: asking for a message that is not there makes the library record a
    // time-out error (formatted text and all), so an empty queue is told apart first.
    int queued = 0;
    int bytes = 0;
    if (timeoutMs == 0 && natsSubscription_GetPending(subscription_.get(), &queued, &bytes) == NATS_OK &&
        queued == 0) {
        return std::nullopt;
    }
    natsMsg* raw = nullptr;
    if (natsSubscription_NextMsg(&raw, subscription_.get(), timeoutMs) != NATS_OK || raw == nullptr) {
        return std::nullopt;
    }
    NatsMessage message;
    message.subject = natsMsg_GetSubject(raw);
    message.data.assign(natsMsg_GetData(raw), static_cast<std::size_t>(natsMsg_GetDataLength(raw)));
    if (const char* reply = natsMsg_GetReply(raw)) {
        message.reply = reply;
    }
    if (streamSequence != nullptr) {
        jsMsgMetaData* meta = nullptr;
        if (natsMsg_GetMetaData(&meta, raw) == NATS_OK) {
            *streamSequence = meta->Sequence.Stream;
            jsMsgMetaData_Destroy(meta);
        }
    }
    natsMsg_Destroy(raw);
    return message;
}

void NatsSubscription::Replace(natsSubscription* subscription) {
    subscription_.reset(subscription);
}

}  // namespace Platform::Net

#endif
