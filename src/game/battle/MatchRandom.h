#pragma once

#include <cstdint>

#include "platform/random/Random.h"

namespace HornRush {

// The random streams of the match being played, all made from the match's seed when its scene
// loads. Gameplay draws (deck shuffles, next cards) change the outcome, so a replay must draw them
// alike; cosmetic draws (where a damage number jumps, a face picked for a name) only change the
// look and may come and go without moving a gameplay draw. The computer opponent thinks with a
// stream of its own, made from the same seed: a replay takes its plays from the file and does not
// think, and the gameplay stream stays in step all the same.
class MatchRandom {
public:
    MatchRandom() = delete;

    static void Begin(std::uint64_t matchSeed);
    static std::uint64_t Seed();

    static Platform::Random& Gameplay();
    static Platform::Random& Cosmetic();
    static Platform::Random& Computer();
};

}  // namespace HornRush
