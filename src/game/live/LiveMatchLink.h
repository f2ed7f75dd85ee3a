#pragma once

#include "game/battle/MatchCommandSink.h"
#include "game/battle/MatchCommandSource.h"
#include "game/live/LiveRoom.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HornRush::Live {

// How a live match came to its end on this device.
enum class LiveEnding {
    None,       // still on
    PlayedOut,  // both sides reached the same outcome
    Forfeit,    // the other player left or fell silent: this player wins
    Left,       // this player left, or was cut off for too long
    Desync      // the two games differ: no result
};

// The match's door to a live room: the other player's plays come out of it as the match's
// source for their side, this player's plays go into it as they are issued, and the match's
// frames wait until the room holds both sides' plays for the next tick. The match's tick T is
// the room's tick T - 1 (the room counts from 0), on both machines alike.
class LiveMatchLink : public MatchCommandSource, public MatchCommandSink {
public:
    // Seconds a match that ended without a result shows why before going back to the menu.
    static constexpr double kNoticeSeconds = 4.0;

    // Keeps the connection and the room for as long as the match (or anybody) holds the link.
    LiveMatchLink(std::unique_ptr<Platform::Net::NatsConnection> connection, std::unique_ptr<LiveRoom> room,
                  MatchSide mine);

    // MatchCommandSource: the other side's plays.
    bool Ready(std::int64_t tick) override;
    void CommandsFor(std::int64_t tick, MatchSide side, std::vector<MatchCommand>& out) override;
    // MatchCommandSink: this side's plays, the state hashes, the scene's end.
    bool Issued(const MatchCommand& command) override;
    void StateHash(std::int64_t tick, std::uint64_t hash) override;
    void Closed() override;

    // The ticks a play made here waits before it is applied (on both machines).
    static constexpr std::int64_t IssueLead() { return LiveRoom::kInputDelayTicks + 1; }

    LiveEnding Ending() const { return ending_; }
    MatchSide Mine() const { return mine_; }
    LiveRoom& Room() { return *room_; }

private:
    void Step(std::int64_t tick, MatchSide side, std::vector<MatchCommand>& out);
    void End(LiveEnding ending);

    std::unique_ptr<Platform::Net::NatsConnection> connection_;
    std::unique_ptr<LiveRoom> room_;
    MatchSide mine_;
    LiveEnding ending_ = LiveEnding::None;
    std::int64_t hashTick_ = -1;
    std::uint64_t hash_ = 0;
    std::int64_t endedAtTick_ = -1;
    bool menuLoaded_ = false;
};

}  // namespace HornRush::Live
