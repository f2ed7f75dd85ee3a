#include "game/live/LiveRoom.h"

#include "game/live/LiveSubjects.h"
#include "game/live/SignedEnvelope.h"
#include "platform/log/Log.h"

#include <chrono>

namespace HornRush::Live {
namespace {

// What one Pump reads at most, so a flood cannot hold the frame.
constexpr int kMessagesPerPump = 256;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LiveRoom::LiveRoom(Platform::Net::NatsConnection& connection, Platform::Crypto::Ed25519Key key,
                   LivePairing pairing, RoomRules rules, Clock clock)
    : connection_(connection),
      key_(std::move(key)),
      pairing_(std::move(pairing)),
      peerKey_(Platform::Crypto::Ed25519PublicKey::FromBytes(pairing_.peer.publicKey)),
      rules_(rules),
      clock_(clock ? std::move(clock) : Clock(&SteadySeconds)) {
    mySubject_ = RoomSubject(pairing_.room, pairing_.blue ? "blue" : "red");
    peerSubject_ = RoomSubject(pairing_.room, pairing_.blue ? "red" : "blue");
}

bool LiveRoom::Open() {
    const char shard = RoomShard(pairing_.room);
    if (!connection_.EnsureStream(RoomStream(shard), RoomStreamSubjects(shard), kRoomKeepSeconds)) {
        return false;
    }
    peer_ = connection_.SubscribeStream(peerSubject_);
    if (!peer_) {
        return false;
    }
    lastHeard_ = clock_();
    SendTurn(kInputDelayTicks - 1);
    return true;
}

bool LiveRoom::Play(int slot, int card, int lane) {
    if (state_ != State::Playing || slot < 0 || slot >= rules_.slots || lane < 0 || lane >= rules_.lanes ||
        card < 1 || card > rules_.cards || myQueued_.size() >= RoomMessage::kMaxCommands) {
        return false;
    }
    myQueued_.push_back({nextTick_ + kInputDelayTicks, slot, card, lane});
    return true;
}

void LiveRoom::Pump() {
    const double now = clock_();
    // Standing still counts as cut off: the silence it sees on waking is of its own making, and the
    // other side has long since won by forfeit.
    if (!connection_.IsConnected() || (lastPump_ >= 0.0 && now - lastPump_ >= kStoodStillSeconds)) {
        lastOffline_ = now;
    }
    lastPump_ = now;
    for (int i = 0; i < kMessagesPerPump && peer_ && state_ == State::Playing; ++i) {
        auto message = peer_->Next(0);
        if (!message) {
            break;
        }
        Receive(*message);
    }
    if (state_ != State::Playing) {
        return;
    }
    if (now - lastSent_ >= kBeatSeconds) {
        RoomMessage beat;
        beat.kind = RoomMessage::Kind::Beat;
        Send(beat);
    }
    if (peerFinished_ && peerUpto_ < nextTick_) {
        // The other side ended the match at a tick this side has not reached: they differ.
        state_ = State::Desync;
        Platform::Log::Error("Live: the other side ended the match before tick {}; no result", nextTick_);
        return;
    }
    if (!peerFinished_ && now - lastHeard_ >= kSilenceSeconds) {
        // Silence while this side was cut off makes this side the leaver.
        state_ = now - lastOffline_ < kSilenceSeconds ? State::Abandoned : State::PeerLeft;
        Platform::Log::Info("Live: {} after {} s of silence",
                            state_ == State::Abandoned ? "cut off" : "the other side left", kSilenceSeconds);
    }
}

bool LiveRoom::Ready() {
    Pump();
    return state_ == State::Playing && peerUpto_ >= nextTick_ && myUpto_ >= nextTick_;
}

std::vector<std::pair<bool, LiveCommand>> LiveRoom::NextCommands() const {
    std::vector<std::pair<bool, LiveCommand>> out;
    auto add = [&](const std::map<std::int64_t, std::vector<LiveCommand>>& from, bool blue) {
        if (auto it = from.find(nextTick_); it != from.end()) {
            for (const LiveCommand& c : it->second) {
                out.emplace_back(blue, c);
            }
        }
    };
    if (pairing_.blue) {
        add(mine_, true);
        add(theirs_, false);
    } else {
        add(theirs_, true);
        add(mine_, false);
    }
    return out;
}

void LiveRoom::Stepped(std::uint64_t stateHash) {
    const std::int64_t tick = nextTick_;
    mine_.erase(tick);
    theirs_.erase(tick);
    ++nextTick_;
    if ((tick + 1) % kHashEveryTicks == 0) {
        myHashes_[tick] = stateHash;
        RoomMessage hash;
        hash.kind = RoomMessage::Kind::Hash;
        hash.tick = tick;
        hash.hash = stateHash;
        Send(hash);
        CompareHash(tick);
    }
    const std::int64_t target = nextTick_ + kInputDelayTicks - 1;
    if (target - myUpto_ >= kSpanTicks || !myQueued_.empty()) {
        SendTurn(target);
    }
}

void LiveRoom::Finish() {
    SayBye("end", State::Ended);
}

void LiveRoom::Leave() {
    SayBye("leave", State::Abandoned);
}

void LiveRoom::SayBye(const char* why, State then) {
    if (state_ != State::Playing) {
        return;
    }
    RoomMessage bye;
    bye.kind = RoomMessage::Kind::Bye;
    bye.why = why;
    Send(bye);
    connection_.Flush(1000);
    state_ = then;
}

int LiveRoom::Drops(const std::string& kind) const {
    const auto it = drops_.find(kind);
    return it == drops_.end() ? 0 : it->second;
}

int LiveRoom::TotalDrops() const {
    int total = 0;
    for (const auto& [kind, count] : drops_) {
        total += count;
    }
    return total;
}

void LiveRoom::Send(RoomMessage message) {
    message.n = ++sent_;
    outbox_.push_back(SignedEnvelope::Seal(key_, mySubject_, message.Encode()));
    connection_.Publish(mySubject_, outbox_.back());
    lastSent_ = clock_();
}

void LiveRoom::SendTurn(std::int64_t upto) {
    RoomMessage turn;
    turn.kind = RoomMessage::Kind::Turn;
    turn.upto = upto;
    // Plays made since the last turn take effect after it; a play whose tick this turn does not
    // reach yet waits for the next one.
    std::vector<LiveCommand> later;
    for (const LiveCommand& c : myQueued_) {
        (c.tick <= upto ? turn.commands : later).push_back(c);
    }
    myQueued_ = std::move(later);
    for (const LiveCommand& c : turn.commands) {
        mine_[c.tick].push_back(c);
    }
    myUpto_ = upto;
    Send(turn);
}

void LiveRoom::Receive(const Platform::Net::NatsMessage& message) {
    if (message.data.size() > kMaxRoomBytes + Platform::Crypto::Ed25519Key::kSignatureSize) {
        Drop("oversized");
        return;
    }
    if (message.data.size() < Platform::Crypto::Ed25519Key::kSignatureSize) {
        Drop("unsigned");
        return;
    }
    const auto body =
        peerKey_ ? SignedEnvelope::Open(*peerKey_, message.subject, message.data) : std::nullopt;
    if (!body) {
        Drop("forged");
        return;
    }
    const auto room = RoomMessage::Decode(*body);
    if (!room) {
        Drop("malformed");
        return;
    }
    if (room->n <= peerN_) {
        Drop("replayed");
        return;
    }
    if (room->n > peerN_ + 1) {
        // Lost on the way (sent while the link was down): ask again and wait for them in order.
        // An ask is answered at once all the same: when the server lost both sides' messages,
        // each side's ask lies beyond the gap the other waits to fill, and both would wait forever.
        if (room->kind == RoomMessage::Kind::Need && InRange(*room)) {
            SendAgain(room->from);
        }
        AskAgain(peerN_ + 1);
        return;
    }
    // From here on the message is truly the other side's next one: its number is used up even
    // when its content is refused, so nothing waits for it again.
    peerN_ = room->n;
    lastHeard_ = clock_();
    if (!InRange(*room)) {
        Drop("out_of_range");
        return;
    }
    Accept(*room);
}

bool LiveRoom::InRange(const RoomMessage& message) const {
    switch (message.kind) {
        case RoomMessage::Kind::Turn:
            if (message.upto <= peerUpto_ || message.upto > peerUpto_ + kMaxSpanTicks ||
                message.upto > nextTick_ + kMaxAheadTicks) {
                return false;
            }
            for (const LiveCommand& c : message.commands) {
                if (c.tick <= peerUpto_ || c.tick > message.upto || c.slot >= rules_.slots ||
                    c.lane >= rules_.lanes || c.card < 1 || c.card > rules_.cards) {
                    return false;
                }
            }
            return true;
        case RoomMessage::Kind::Hash:
            // The other side can only have stepped ticks this side has sent commands for.
            return message.tick <= myUpto_ && (message.tick + 1) % kHashEveryTicks == 0 &&
                   peerHashes_.count(message.tick) == 0;
        case RoomMessage::Kind::Beat:
        case RoomMessage::Kind::Bye:
            return true;
        case RoomMessage::Kind::Need:
            return message.from <= sent_;
    }
    return false;
}

void LiveRoom::Accept(const RoomMessage& message) {
    switch (message.kind) {
        case RoomMessage::Kind::Turn:
            for (const LiveCommand& c : message.commands) {
                theirs_[c.tick].push_back(c);
            }
            peerUpto_ = message.upto;
            break;
        case RoomMessage::Kind::Hash:
            peerHashes_[message.tick] = message.hash;
            CompareHash(message.tick);
            break;
        case RoomMessage::Kind::Beat:
            break;
        case RoomMessage::Kind::Need:
            SendAgain(message.from);
            break;
        case RoomMessage::Kind::Bye:
            if (message.why == "leave") {
                state_ = State::PeerLeft;
            } else {
                peerFinished_ = true;
            }
            break;
    }
}

void LiveRoom::CompareHash(std::int64_t tick) {
    const auto mine = myHashes_.find(tick);
    const auto theirs = peerHashes_.find(tick);
    if (mine == myHashes_.end() || theirs == peerHashes_.end()) {
        return;
    }
    if (mine->second != theirs->second) {
        state_ = State::Desync;
        Platform::Log::Error(
            "Live: the two sides' states differ after tick {}; the match ends without a result", tick);
    }
    myHashes_.erase(myHashes_.begin(), std::next(mine));
    peerHashes_.erase(peerHashes_.begin(), std::next(theirs));
}

void LiveRoom::AskAgain(std::int64_t from) {
    const double now = clock_();
    if (now - lastAsked_ < kAskSeconds) {
        return;
    }
    lastAsked_ = now;
    RoomMessage need;
    need.kind = RoomMessage::Kind::Need;
    need.from = from;
    Send(need);
}

void LiveRoom::SendAgain(std::int64_t from) {
    // Bounded by time, so asking cannot make this side flood the server.
    const double now = clock_();
    if (now - lastResent_ < kAskSeconds) {
        return;
    }
    lastResent_ = now;
    for (auto i = static_cast<std::size_t>(from - 1); i < outbox_.size(); ++i) {
        connection_.Publish(mySubject_, outbox_[i]);
    }
}

void LiveRoom::Drop(const std::string& kind) {
    ++drops_[kind];
    Platform::Log::WarnOnce("live-drop-" + kind, "Live: dropped a room message (" + kind +
                                                     "); further ones of this kind are not logged");
}

}  // namespace HornRush::Live
