#pragma once

#include "game/live/LivePlayer.h"
#include "game/live/RoomMessage.h"
#include "platform/crypto/Ed25519Key.h"
#include "platform/crypto/Ed25519PublicKey.h"
#include "platform/net/NatsConnection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HornRush::Live {

// Who plays whom, as the matchmaker announced it.
struct LivePairing {
    std::string room;
    bool blue = true;
    std::int64_t seed = 0;
    LivePlayer peer;
};

// The ranges a command must fall in to be a play at all.
struct RoomRules {
    int slots = 4;
    int lanes = 5;
    int cards = 5;
};

// Lockstep over a room. Both clients run the same match from the seed; each sends its own
// commands a few ticks ahead of where it plays them, and a tick is stepped only once both sides'
// commands for it are here. Everything from the other side is checked (signature against the key
// the pairing announced, running number, form, ranges) and dropped when it fails, counted and
// logged once per kind; nothing from the network can stall or crash the match, only silence can
// end it.
class LiveRoom {
public:
    static constexpr std::int64_t kInputDelayTicks = 6;  // 100 ms at 60 ticks a second
    static constexpr std::int64_t kSpanTicks = 3;        // a turn goes out every 50 ms
    static constexpr std::int64_t kHashEveryTicks = 60;  // a state hash every second
    static constexpr std::int64_t kMaxSpanTicks = 120;   // one turn covers at most two seconds
    static constexpr std::int64_t kMaxAheadTicks = 600;  // nobody can be ten seconds ahead
    static constexpr double kSilenceSeconds = 10.0;
    // A side that did not pump for this long (its program stopped, the machine asleep) was away.
    static constexpr double kStoodStillSeconds = 5.0;
    static constexpr double kBeatSeconds = 1.0;
    static constexpr double kAskSeconds = 0.5;  // between two asks for (or resends of) lost messages

    enum class State {
        Playing,
        PeerLeft,   // the other side left or fell silent: this side wins by forfeit
        Abandoned,  // this side lost the connection for too long: it is the leaver
        Desync,     // the two states differ: the match ends without a result
        Ended       // both sides reached the end of the match
    };

    // Seconds on a steady clock; tests pass their own.
    using Clock = std::function<double()>;

    LiveRoom(Platform::Net::NatsConnection& connection, Platform::Crypto::Ed25519Key key, LivePairing pairing,
             RoomRules rules, Clock clock = {});

    // Starts reading the other side (from the room's first message) and sends the first turn.
    bool Open();

    // The local player's play, made now; it takes effect kInputDelayTicks later on both sides.
    // False for a play outside the rules (nothing is sent).
    bool Play(int slot, int card, int lane);
    // Reads what arrived, keeps the link alive and watches for silence; call once a frame at least.
    void Pump();
    // True when the next tick may be stepped (both sides' commands for it are here).
    bool Ready();
    // Both sides' commands for the next tick: this side's first when blue, else the other's first,
    // so both clients apply them in the same order.
    std::vector<std::pair<bool, LiveCommand>> NextCommands() const;
    // The match stepped the next tick and its state hashes to this.
    void Stepped(std::uint64_t stateHash);
    // The match reached its end on this side.
    void Finish();
    // Gives the match up (the other side wins by forfeit).
    void Leave();

    State GetState() const { return state_; }
    std::int64_t NextTick() const { return nextTick_; }
    // The last tick this side's turns sent so far cover, and the last the other side's turns
    // received so far cover.
    std::int64_t SentUpto() const { return myUpto_; }
    std::int64_t PeerUpto() const { return peerUpto_; }
    const LivePairing& Pairing() const { return pairing_; }
    bool PeerFinished() const { return peerFinished_; }
    int Drops(const std::string& kind) const;
    int TotalDrops() const;

private:
    void Send(RoomMessage message);
    void SendTurn(std::int64_t upto);
    void SayBye(const char* why, State then);
    void Receive(const Platform::Net::NatsMessage& message);
    void Accept(const RoomMessage& message);
    bool InRange(const RoomMessage& message) const;
    void Drop(const std::string& kind);
    void AskAgain(std::int64_t from);
    void SendAgain(std::int64_t from);
    void CompareHash(std::int64_t tick);

    Platform::Net::NatsConnection& connection_;
    Platform::Crypto::Ed25519Key key_;
    LivePairing pairing_;
    std::optional<Platform::Crypto::Ed25519PublicKey> peerKey_;  // empty: nothing from the peer verifies
    RoomRules rules_;
    Clock clock_;
    std::string mySubject_;
    std::string peerSubject_;
    std::unique_ptr<Platform::Net::NatsSubscription> peer_;

    State state_ = State::Playing;
    std::int64_t nextTick_ = 0;
    std::int64_t sent_ = 0;  // running number of the last message sent
    std::int64_t myUpto_ = -1;
    std::int64_t peerUpto_ = -1;
    std::int64_t peerN_ = 0;
    std::vector<LiveCommand> myQueued_;  // plays not yet in a turn
    std::map<std::int64_t, std::vector<LiveCommand>> mine_;
    std::map<std::int64_t, std::vector<LiveCommand>> theirs_;
    std::map<std::int64_t, std::uint64_t> myHashes_;
    std::map<std::int64_t, std::uint64_t> peerHashes_;
    bool peerFinished_ = false;
    double lastHeard_ = 0.0;
    double lastSent_ = 0.0;
    double lastOffline_ = -1e9;
    double lastPump_ = -1.0;
    std::map<std::string, int> drops_;
    std::vector<std::string> outbox_;  // every message sent, as sent, for the other side's asks
    double lastAsked_ = -1e9;
    double lastResent_ = -1e9;
};

}  // namespace HornRush::Live
