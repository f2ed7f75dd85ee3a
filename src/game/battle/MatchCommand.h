#pragma once

#include <cstdint>
#include <string>

namespace HornRush {

enum class MatchSide : std::uint8_t { Blue = 0, Red = 1 };

// One card play, whoever made it (a tap or a drop, the computer, a built-in player, a replay, a
// player on another machine). It is applied at the start of its tick through the side's own play
// operation, which checks it as it checks a tap: the slot must still hold that card, the side must
// afford it, the start place must be free.
struct MatchCommand {
    std::int64_t tick = 0;  // the match tick it is applied at the start of (1 = the first)
    MatchSide side = MatchSide::Blue;
    std::int32_t slot = 0;  // hand slot, 0 = the leftmost from the side's own view
    std::string card;       // the id of the card the slot held when it was played, "CDID_3"
    std::int32_t lane = 1;  // the lane's iLaneId, 1..5

    bool operator==(const MatchCommand&) const = default;
};

}  // namespace HornRush
