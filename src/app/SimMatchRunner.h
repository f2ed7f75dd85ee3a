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
    // With `keepReplays`, the match's replay is moved there and named in the result.
    static std::optional<SimMatchResult> Play(int index, std::uint64_t seed, bool vsPlayer,
                                              const std::filesystem::path& cacheDir, std::string* error,
                                              const std::optional<std::filesystem::path>& keepReplays = {});
    // Moves a replay the match saved into `folder` as "match-<number>-<seed>.json", with the run's
    // match number in it, and returns that name; empty when it could not be kept.
    static std::string KeepReplay(const std::filesystem::path& saved, const SimMatchResult& result,
                                  const std::filesystem::path& folder);
};

}  // namespace HornRush::App
