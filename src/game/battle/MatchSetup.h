#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/MatchCommand.h"
#include "game/battle/MatchCommandSink.h"
#include "game/battle/MatchCommandSource.h"

namespace HornRush {

class Replay;

// What the next match scene is played with, set before it loads (HR_MatchCommands::NextMatch())
// and taken by that one match: without anything set, the match draws its seed from the
// process-wide generator and both sides play on this device.
struct MatchSetup {
    // The match's seed; its random streams are made from it.
    std::optional<std::uint64_t> seed;
    // Per side (index MatchSide): where its plays come from when not from this device.
    std::array<std::shared_ptr<MatchCommandSource>, 2> sources;
    std::vector<std::shared_ptr<MatchCommandSink>> sinks;
    // Ticks between a play made here and the tick it is applied at: 1 plays it at the start of the
    // next tick; a lockstep peer asks for a few, so the command reaches the other side in time.
    std::int64_t issueLead = 1;
    // Per side: the name and avatar it is shown with, when they come from elsewhere (a live
    // opponent's from the pairing); empty: the mode's usual ones.
    struct Face {
        std::string name;
        std::string avatar;
    };
    std::array<std::optional<Face>, 2> faces;
    // A live match: the region its label names.
    std::optional<std::string> connectedRegion;
    // Watching or verifying this replay: seed, both sides' plays, names, faces and card-stat edits
    // come from it, its state hashes are checked, and nothing is recorded or awarded.
    std::shared_ptr<const Replay> replay;
    // The side this device's player holds, seen at the bottom with its texts upright; with red
    // there the field is drawn turned round (a live match's red player).
    MatchSide bottom = MatchSide::Blue;
};

}  // namespace HornRush
