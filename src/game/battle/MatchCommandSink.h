#pragma once

#include <cstdint>

#include "game/battle/MatchCommand.h"

namespace HornRush {

// Told what a match does, tick by tick: the card plays made on this device as they are issued (to
// send them to a peer), every command as it is applied (whatever its source), and the state hash
// of every whole second of match time.
class MatchCommandSink {
public:
    virtual ~MatchCommandSink() = default;
    // False refuses the play (a peer link that cannot send it): it is then not played here either,
    // so both machines keep the same match.
    virtual bool Issued(const MatchCommand& /*command*/) { return true; }
    virtual void Applied(const MatchCommand& /*command*/) {}
    virtual void StateHash(std::int64_t /*tick*/, std::uint64_t /*hash*/) {}
    // The match scene is going (played out, or left before its end).
    virtual void Closed() {}
};

}  // namespace HornRush
