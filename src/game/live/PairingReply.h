#pragma once

#include "game/live/LivePlayer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace HornRush::Live {

enum class PairingKind {
    Waiting,   // on the list; an opponent comes later
    RoomCode,  // a friend room was made; show its code
    Paired,    // the match is on
    Refused    // see reason
};

// What a matchmaker tells one seeker, on the seeker's own inbox.
struct PairingReply {
    PairingKind kind = PairingKind::Waiting;
    std::string code;       // RoomCode
    std::string room;       // Paired: 16 hex digits, names the room's subjects
    std::int64_t seed = 0;  // Paired: the match's seed, the same for both
    bool blue = true;       // Paired: this seeker's side
    LivePlayer other;       // Paired: the opponent
    std::string reason;     // Refused: "no_room", "version" or "invalid"

    static PairingReply Of(PairingKind kind) {
        PairingReply reply;
        reply.kind = kind;
        return reply;
    }

    std::string Encode() const;
    static std::optional<PairingReply> Decode(std::string_view bytes);
};

}  // namespace HornRush::Live
