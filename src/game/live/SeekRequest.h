#pragma once

#include "game/live/LivePlayer.h"

#include <optional>
#include <string>
#include <string_view>

namespace HornRush::Live {

enum class SeekMode { Quick, CreateRoom, JoinRoom };

// A player asking the matchmakers for an opponent: the next one waiting, or a friend room.
struct SeekRequest {
    std::string version;  // only players of the same program version are paired
    SeekMode mode = SeekMode::Quick;
    std::string code;    // the friend room's code, for JoinRoom
    std::string ticket;  // 16 hex digits the seeker made up; names its inbox
    LivePlayer player;

    std::string Encode() const;
    // Empty for anything that is not exactly a well-formed request within the size limit.
    static std::optional<SeekRequest> Decode(std::string_view bytes);

    // The shared waiting list's key this request waits under (quick match: one per version).
    std::string WaitingKey() const;
};

// A seeker withdrawing; it names the same key and ticket it waits under.
struct SeekCancel {
    std::string key;
    std::string ticket;

    std::string Encode() const;
    static std::optional<SeekCancel> Decode(std::string_view bytes);
};

}  // namespace HornRush::Live
