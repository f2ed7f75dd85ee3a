#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HornRush::Live {

// One card play of the side that sends it, for the tick it takes effect at.
struct LiveCommand {
    std::int64_t tick = 0;
    int slot = 0;
    int card = 0;  // the card's number n of "CDID_n"
    int lane = 0;
    bool operator==(const LiveCommand&) const = default;
};

// What one client tells the other in a room. Every message carries the sender's running number
// (n), one more with every message; a number already seen is a replay, a number further on
// than the next means some were lost on the way and are asked for again.
struct RoomMessage {
    enum class Kind {
        Turn,  // every command of the sender for the ticks after its last turn, up to `upto`
        Hash,  // the sender's state hash after stepping `tick`
        Beat,  // still here (sent while waiting, so waiting is not taken for silence)
        Bye,   // leaving: "leave" gives the match up, "end" follows its end
        Need   // the receiver missed messages: please send again from number `from` on
    };
    static constexpr std::size_t kMaxCommands = 16;

    Kind kind = Kind::Beat;
    std::int64_t n = 0;
    std::int64_t upto = 0;
    std::vector<LiveCommand> commands;
    std::int64_t tick = 0;
    std::uint64_t hash = 0;
    std::string why;
    std::int64_t from = 0;

    std::string Encode() const;
    // Empty unless the body has exactly one of the forms above (field kinds, sizes, ranges that
    // hold whatever the match's state); checks against the match's state are the room's.
    static std::optional<RoomMessage> Decode(std::string_view body);
};

}  // namespace HornRush::Live
