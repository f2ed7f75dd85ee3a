#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/MatchCommand.h"

namespace HornRush {

// Where a side's card plays come from when nobody plays that side on this device: a replay file,
// a player on another machine. The match asks at the start of every tick for the commands of that
// tick; a command for a tick already gone is refused (a lockstep peer holds the tick until it has
// them). While a side has a source, its own plays on this device (taps, the computer) are off.
class MatchCommandSource {
public:
    virtual ~MatchCommandSource() = default;
    // Appends the side's commands for `tick` to `out`, in the order they are to be applied.
    virtual void CommandsFor(std::int64_t tick, MatchSide side, std::vector<MatchCommand>& out) = 0;
    // Whether every command for `tick` is here: a peer's come over the network, and the match
    // holds its frames until they do. Asked between frames, as often as the run loop likes.
    virtual bool Ready(std::int64_t /*tick*/) { return true; }
};

}  // namespace HornRush
