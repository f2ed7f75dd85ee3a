/*
 * Keeps three generators in one shared state and reseeds them together, so Begin has to run before
 * the first draw of a match.
 */
#include "game/battle/MatchRandom.h"

namespace HornRush {

namespace {

struct Streams {
    std::uint64_t seed = 0;
    Platform::Random gameplay{0};
    Platform::Random cosmetic{0};
    Platform::Random computer{0};
};

// Built on first use, so it is constructed whenever a caller gets here.
Streams& State() {
    static Streams streams;
    return streams;
}

}  // namespace

// Reseeds in place, so references handed out earlier stay valid.
void MatchRandom::Begin(std::uint64_t matchSeed) {
    Streams& s = State();
    s.seed = matchSeed;
    // Distinct constants, so the streams of one seed never run alike.
    s.gameplay.Seed(matchSeed ^ 0x67616d65706c6179ULL);
    s.cosmetic.Seed(matchSeed ^ 0x636f736d65746963ULL);
    s.computer.Seed(matchSeed ^ 0x636f6d7075746572ULL);
}

std::uint64_t MatchRandom::Seed() {
    return State().seed;
}

Platform::Random& MatchRandom::Gameplay() {
    return State().gameplay;
}

Platform::Random& MatchRandom::Cosmetic() {
    return State().cosmetic;
}

Platform::Random& MatchRandom::Computer() {
    return State().computer;
}

}  // namespace HornRush
