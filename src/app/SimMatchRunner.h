#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/SimMatchResult.h"

namespace HornRush::App {

// Plays one simulated match in this process: the match scene past the tutorial, with the headless
// runner's built-in players (blue, and red too in a two-player match; the computer otherwise),
// exactly as `horn-rush --headless --skip-tutorial --scene HR_InGame --matches 1 --seed SEED` plays
// it, and with the per-card counts of a SimObserver.
class SimMatchRunner {
public:
    SimMatchRunner() = delete;

    // The seed of match `index` of a run with `runSeed`: the same whatever process plays it.
    static std::uint64_t SeedFor(std::uint64_t runSeed, int index);

    // nullopt, with a one-line reason in `error`, when the match could not be played to its end.
    static std::optional<SimMatchResult> Play(int index, std::uint64_t seed, bool vsPlayer,
                                              const std::filesystem::path& cacheDir, std::string* error);
    // Moves the match's replay (result.replay, as saved in the worker's cache) into `folder` as
    // "match-<number>-<seed>.json" and returns that name; empty when there was none to keep.
    static std::string KeepReplay(const SimMatchResult& result, const std::filesystem::path& folder);
};

}  // namespace HornRush::App
