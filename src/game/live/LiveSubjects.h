#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where live messages travel and how large they may be. Every subject starts with "hr." so the
// game's traffic is easy to tell apart on a shared server.
namespace HornRush::Live {

inline constexpr std::string_view kSeekSubject = "hr.mm.seek";
inline constexpr std::string_view kCancelSubject = "hr.mm.cancel";
inline constexpr std::string_view kMatchmakerGroup = "matchmakers";
// The waiting list every matchmaker shares; an entry left behind expires after ten minutes.
inline constexpr std::string_view kWaitingBucket = "hr_waiting";
inline constexpr int kWaitingSeconds = 600;
// The rooms' messages are kept for the length of a match and then some, for catch-up. They are
// spread over 16 streams by the room's first hex digit: the server runs each stream on its own,
// and one stream holding every room's readers held 500 matches back to a seventh of their pace.
inline constexpr std::string_view kRoomShards = "0123456789abcdef";
inline constexpr int kRoomKeepSeconds = 900;
// The shard a room's messages go to (its first hex digit).
inline char RoomShard(std::string_view room) {
    const char first = room.empty() ? '0' : room.front();
    return kRoomShards.find(first) != std::string_view::npos ? first : '0';
}
inline std::string RoomStream(char shard) {
    return "HR_ROOMS_" + std::string(1, shard);
}
inline std::string RoomStreamSubjects(char shard) {
    return "hr.rooms." + std::string(1, shard) + ".>";
}

// Anything larger is dropped unread.
inline constexpr std::size_t kMaxPairingBytes = 1024;
inline constexpr std::size_t kMaxRoomBytes = 2048;

// A seeker's own inbox, named after its ticket, and the subject its client answers "still here" on.
inline std::string TicketSubject(std::string_view ticket) {
    return "hr.mm.ticket." + std::string(ticket);
}
// What a seeker's client answers there.
inline constexpr std::string_view kAliveAnswer = "here";
inline std::string AliveSubject(std::string_view ticket) {
    return "hr.mm.alive." + std::string(ticket);
}
// One subject per side of a room: each client publishes on its own and reads the other's.
inline std::string RoomSubject(std::string_view room, std::string_view side) {
    return "hr.rooms." + std::string(1, RoomShard(room)) + "." + std::string(room) + "." + std::string(side);
}

}  // namespace HornRush::Live
