#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace HornRush::App {

// What one side did with one card in a match: how often it played it, and how much health the
// bulls of that card took from the other side by reaching the far end.
struct SimCardCount {
    int plays = 0;
    int damage = 0;

    bool operator==(const SimCardCount&) const = default;
};

// Card id -> counts, in id order so every listing of a match reads the same.
using SimCardCounts = std::map<std::string, SimCardCount>;

// One simulated match: the headless runner's record plus the per-card counts, as a worker sends it
// to the coordinating process (one JSON line each).
struct SimMatchResult {
    int index = 0;  // 0-based number of the match in the run
    std::uint64_t seed = 0;
    std::string result;     // blue's: "won", "lost" or "tie"
    bool knockOut = false;  // a side's health reached zero; otherwise the clock ran out
    double gameSeconds = 0.0;
    double blueHealth = 0.0;
    double redHealth = 0.0;
    int blueCrowns = 0;
    int redCrowns = 0;
    SimCardCounts blue;
    SimCardCounts red;
    // The file name of the match's replay in the --keep-replays folder; empty when not kept.
    std::string replay;

    bool operator==(const SimMatchResult&) const = default;

    std::string ToJsonLine() const;
    // nullopt for a line that is not a match result.
    static std::optional<SimMatchResult> FromJsonLine(std::string_view line);
};

}  // namespace HornRush::App
