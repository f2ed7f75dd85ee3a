/*
 * Carries one pairing request from sending to its outcome: Start opens the subscriptions and
 * publishes, then Poll hands out replies until a pairing or a refusal ends the wait. The alive
 * subscription doubles as the waiting flag, so dropping it both stops the answers and marks the
 * wait as over.
 */
#include "game/live/LiveSeeker.h"

#include "game/live/LiveSubjects.h"
#include "platform/log/Log.h"

namespace HornRush::Live {

LiveSeeker::LiveSeeker(Platform::Net::NatsConnection& connection, SeekRequest request)
    : connection_(connection), request_(std::move(request)) {}

LiveSeeker::~LiveSeeker() {
    if (Waiting()) {
        Cancel();
    }
}

bool LiveSeeker::Start() {
    inbox_ = connection_.Subscribe(TicketSubject(request_.ticket));
    alive_ = connection_.Answer(AliveSubject(request_.ticket), std::string(kAliveAnswer));
    // Flushed before the request goes out, so that a quick reply finds the inbox already
    // subscribed.
    if (!inbox_ || !alive_ || !connection_.Flush(2000)) {
        StopWaiting();
        return false;
    }
    return connection_.Publish(kSeekSubject, request_.Encode());
}

std::optional<PairingReply> LiveSeeker::Poll(int timeoutMs) {
    if (!inbox_) {
        return std::nullopt;
    }
    // Each malformed message restarts the wait with the full timeout, so one call can outlast
    // timeoutMs.
    while (auto message = inbox_->Next(timeoutMs)) {
        auto reply = PairingReply::Decode(message->data);
        if (!reply) {
            Platform::Log::WarnOnce("seeker-bad-reply", "Live: dropped a malformed pairing reply");
            continue;
        }
        if (reply->kind == PairingKind::RoomCode) {
            // Until this is set, Cancel publishes nothing for a created room.
            request_.code = reply->code;
        }
        if (reply->kind == PairingKind::Paired || reply->kind == PairingKind::Refused) {
            StopWaiting();
        }
        return reply;
    }
    return std::nullopt;
}

void LiveSeeker::Cancel() {
    // Worked out before StopWaiting, which resets the pointer Waiting tests.
    const bool seated = Waiting() && (request_.mode != SeekMode::CreateRoom || !request_.code.empty());
    StopWaiting();
    if (seated) {
        connection_.Publish(kCancelSubject, SeekCancel{request_.WaitingKey(), request_.ticket}.Encode());
        connection_.Flush(1000);
    }
}

void LiveSeeker::StopWaiting() {
    alive_.reset();
    inbox_.reset();
}

}  // namespace HornRush::Live
