/*
 * Pairs seekers through entries in a shared key-value bucket. A non-empty value is a seeker who
 * waits under that key, and an empty one is a seat already cleared. Start has to succeed before
 * Serve, which uses both subscriptions without testing them. Serve takes one message at a time and
 * routes seeks by mode. Each path to a pairing first clears the seat by its revision, then asks
 * the seated client for a sign of life, and only then lets Pair tell both sides.
 */
#include "game/live/Matchmaker.h"

#include "game/live/LiveSubjects.h"
#include "game/live/LiveText.h"
#include "platform/log/Log.h"

#include <random>

namespace HornRush::Live {
namespace {

// Races on one key are settled in a handful of rounds; more means the server is failing.
constexpr int kAttempts = 8;
// Also bounds how long one silent client holds up Serve, which does nothing else while StillThere
// waits.
constexpr int kStillThereMs = 1000;

std::int64_t RandomSeed() {
    std::random_device device;
    const std::uint64_t high = device();
    // Clears the top bit so the seed is never negative; PairingReply::Decode refuses negative
    // seeds.
    return static_cast<std::int64_t>(((high << 32) | device()) & 0x7FFFFFFFFFFFFFFFULL);
}

}  // namespace

Matchmaker::Matchmaker(Platform::Net::NatsConnection& connection) : connection_(connection) {}

bool Matchmaker::Start() {
    waiting_ = connection_.KeyValue(kWaitingBucket, kWaitingSeconds);
    if (!waiting_) {
        return false;
    }
    // The room streams are set up before the seek subscription, so this matchmaker pairs nobody
    // into a room whose stream it has not ensured.
    for (const char shard : kRoomShards) {
        if (!connection_.EnsureStream(RoomStream(shard), RoomStreamSubjects(shard), kRoomKeepSeconds)) {
            return false;
        }
    }
    seeks_ = connection_.Subscribe(kSeekSubject, kMatchmakerGroup);
    cancels_ = connection_.Subscribe(kCancelSubject, kMatchmakerGroup);
    return seeks_ && cancels_ && connection_.Flush(2000);
}

void Matchmaker::Serve(int timeoutMs) {
    // Cancels first: a seeker who withdrew must not be the one a new seeker finds.
    while (auto message = cancels_->Next(0)) {
        if (auto cancel = SeekCancel::Decode(message->data)) {
            HandleCancel(*cancel);
        } else {
            Platform::Log::WarnOnce("matchmaker-bad-cancel", "Matchmaker: dropped a malformed cancel");
        }
    }
    // Only the first Next waits; the later ones take what is already queued. A cancel that comes
    // in during this loop is handled by the next Serve.
    for (auto message = seeks_->Next(timeoutMs); message; message = seeks_->Next(0)) {
        if (auto request = SeekRequest::Decode(message->data)) {
            HandleSeek(*request);
        } else {
            Platform::Log::WarnOnce("matchmaker-bad-seek", "Matchmaker: dropped a malformed seek request");
        }
    }
}

void Matchmaker::HandleSeek(const SeekRequest& request) {
    switch (request.mode) {
        case SeekMode::Quick:
            HandleQuick(request);
            break;
        case SeekMode::CreateRoom:
            HandleCreate(request);
            break;
        case SeekMode::JoinRoom:
            HandleJoin(request);
            break;
    }
}

void Matchmaker::HandleQuick(const SeekRequest& request) {
    // One seat per program version: whoever finds it empty sits down, whoever finds it taken
    // clears it (compare-and-set) and plays the one who sat there.
    const std::string key = request.WaitingKey();
    const std::string encoded = request.Encode();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto entry = waiting_->Get(key);
        if (!entry || entry->value.empty()) {
            // A cleared seat still exists as a key, so it is taken over with Update at the
            // revision just read; Create is for a key with no entry. If another matchmaker was
            // quicker, the write fails and the next round reads again.
            const auto written =
                entry ? waiting_->Update(key, encoded, entry->revision) : waiting_->Create(key, encoded);
            if (written) {
                Reply(request.ticket, PairingReply::Of(PairingKind::Waiting));
                return;
            }
            continue;
        }
        const auto seated = SeekRequest::Decode(entry->value);
        // A repeated request finds its own ticket in the seat. It gets the same answer again and
        // is not paired with itself.
        if (seated && seated->ticket == request.ticket) {
            Reply(request.ticket, PairingReply::Of(PairingKind::Waiting));
            return;
        }
        // The seat is cleared before the sign of life is asked for, so only the matchmaker whose
        // update went through can pair this seeker. If that seeker is silent or the entry
        // unreadable, the seat stays empty and the next round can seat the new one.
        if (!waiting_->Update(key, "", entry->revision)) {
            continue;
        }
        if (seated && StillThere(seated->ticket)) {
            Pair(*seated, request);
            return;
        }
    }
    Platform::Log::Warn("Matchmaker: the waiting list did not settle for {}", key);
}

// Takes a copy because each round writes a new code into the request. When Create fails, as for a
// code already in use, another code is drawn.
void Matchmaker::HandleCreate(SeekRequest request) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        request.code = LiveText::RandomRoomCode();
        if (waiting_->Create(request.WaitingKey(), request.Encode())) {
            auto reply = PairingReply::Of(PairingKind::RoomCode);
            reply.code = request.code;
            Reply(request.ticket, reply);
            return;
        }
    }
    Platform::Log::Warn("Matchmaker: no free room code after {} attempts", kAttempts);
}

void Matchmaker::HandleJoin(const SeekRequest& request) {
    auto refused = PairingReply::Of(PairingKind::Refused);
    // This reason covers a missing, cleared or unreadable entry, a host joining its own room, a
    // lost race and a silent host.
    refused.reason = "no_room";
    const auto entry = waiting_->Get(request.WaitingKey());
    const auto host = entry && !entry->value.empty() ? SeekRequest::Decode(entry->value) : std::nullopt;
    if (!host || host->ticket == request.ticket) {
        Reply(request.ticket, refused);
        return;
    }
    if (host->version != request.version) {
        // The room stays open for a friend with the same version.
        refused.reason = "version";
        Reply(request.ticket, refused);
        return;
    }
    // The order matters: the room is claimed first, and the host is asked only if the claim
    // succeeded. There is no retry as in HandleQuick, since a changed entry means this room is no
    // longer free as read.
    if (!waiting_->Update(request.WaitingKey(), "", entry->revision) || !StillThere(host->ticket)) {
        Reply(request.ticket, refused);
        return;
    }
    Pair(*host, request);
}

void Matchmaker::HandleCancel(const SeekCancel& cancel) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto entry = waiting_->Get(cancel.key);
        const auto seated = entry && !entry->value.empty() ? SeekRequest::Decode(entry->value) : std::nullopt;
        // The ticket must match, so a late cancel cannot clear a seat that someone else has taken
        // under the same key. Only a failed update leads to another round.
        if (!seated || seated->ticket != cancel.ticket || waiting_->Update(cancel.key, "", entry->revision)) {
            return;
        }
    }
}

bool Matchmaker::StillThere(const std::string& ticket) {
    const auto answer = connection_.Request(AliveSubject(ticket), "", kStillThereMs);
    // No answer in time and an unexpected answer both count as gone.
    return answer && *answer == kAliveAnswer;
}

void Matchmaker::Reply(const std::string& ticket, const PairingReply& reply) {
    connection_.Publish(TicketSubject(ticket), reply.Encode());
}

void Matchmaker::Pair(const SeekRequest& waiting, const SeekRequest& arriving) {
    auto reply = PairingReply::Of(PairingKind::Paired);
    // Sixteen digits are what PairingReply::Decode demands, and the first one picks the room's
    // stream.
    reply.room = LiveText::RandomHex(16);
    reply.seed = RandomSeed();
    // Colours by the seed's lowest bit: neither the first nor the second to come is always blue.
    const bool waitingBlue = (reply.seed & 1) == 0;
    // One reply object serves both sides, which works because Reply encodes it at once. With seed
    // 6 the waiting player is blue and the arriving one red; with seed 7 it is the other way
    // round.
    reply.blue = waitingBlue;
    reply.other = arriving.player;
    Reply(waiting.ticket, reply);
    reply.blue = !waitingBlue;
    reply.other = waiting.player;
    Reply(arriving.ticket, reply);
    connection_.Flush(2000);
    ++pairs_;
    Platform::Log::Info("Matchmaker: paired {} and {} in room {}", waiting.ticket, arriving.ticket,
                        reply.room);
}

}  // namespace HornRush::Live
