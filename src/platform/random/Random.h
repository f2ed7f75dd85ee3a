#pragma once

#include <array>
#include <cstdint>

namespace Platform {

// A small, fast, seedable pseudo-random generator (xoshiro256**). The same seed gives the same
// sequence on every machine, which is what makes seeded headless runs reproducible.
class Random {
public:
    explicit Random(std::uint64_t seed);
    // A new generator seeded from the engine's clock (its UTC milliseconds), like a generator made
    // with no seed: two made within the same millisecond draw alike. Under a virtual clock the
    // draws are reproducible.
    static Random FromClock();

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();

    // Uniform integer in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive], both bounds included (bounds given in either
    // order).
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both included.
    float Value01();
    // Uniform double in [0, 1).
    double NextDouble();

    // The process-wide generator. Seeded from the system's entropy at first use unless SeedGlobal
    // ran first (--seed does that at start-up).
    static Random& Global();
    static void SeedGlobal(std::uint64_t seed);

private:
    std::array<std::uint64_t, 4> s_{};
};

}  // namespace Platform
