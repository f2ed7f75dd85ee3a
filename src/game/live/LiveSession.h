#pragma once

#include "game/live/LiveMatchLink.h"
#include "game/live/LiveRoom.h"
#include "game/live/PairingReply.h"
#include "platform/crypto/Ed25519Key.h"
#include "platform/net/NatsConnection.h"

#include <memory>
#include <string>

namespace HornRush::Live {

// The live match the process plays now, from the pairing to the end of its scene: the
// connection the pairing was made on, the room and the match's link to it. Only one at a time;
// the next pairing replaces it.
class LiveSession {
public:
    // Opens the room and sets up the next match scene as this live match (its seed, who plays
    // which side, the faces, the round state). False, with nothing changed, when the room cannot
    // be opened on the server.
    static bool Begin(std::unique_ptr<Platform::Net::NatsConnection> connection,
                      Platform::Crypto::Ed25519Key key, const PairingReply& pairing);
    // The current session's link, or nullptr.
    static LiveMatchLink* Link();
    // Leaves the room if the match is still on, and lets everything go.
    static void End();

    // The round type analytics and the round state name a live match by.
    static constexpr const char* kRoundType = "vs_live";
};

}  // namespace HornRush::Live
