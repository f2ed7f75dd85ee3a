/*
 * Expands a 64-bit seed into four state words and turns that state into integers and
 * floating-point numbers. The draws all go through NextU64, which advances the state, so adding,
 * removing or reordering calls changes the values that later callers get from the same generator.
 * Empty integer ranges return early and use up no draw.
 */
#include "platform/random/Random.h"

#include <algorithm>
#include <random>

#include "platform/clock/Clock.h"

namespace Platform {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
    // k must lie in 1 to 63: a shift by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}

std::uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

Random Random::FromClock() {
    return Random(static_cast<std::uint64_t>(Clock::UtcMilliseconds()));
}

void Random::Seed(std::uint64_t seed) {
    for (auto& word : s_) {
        // Each call also advances the local seed, so the words differ and cannot all be zero, a
        // state NextU64 would never leave.
        word = SplitMix64(seed);
    }
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Next(int maxExclusive) {
    if (maxExclusive <= 0) {
        return 0;
    }
    // Lemire's multiply-and-reject: unbiased without a division on the common path.
    const auto n = static_cast<std::uint32_t>(maxExclusive);
    std::uint64_t m = (NextU64() >> 32) * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
        // This is 2^32 mod n, through unsigned wrap-around: for n = 6 it is 4, so low values 0 to
        // 3 are redrawn.
        const std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = (NextU64() >> 32) * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(m >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened before subtracting, as INT_MIN to INT_MAX overflows int. Range(-3, 5) has span 8;
    // upper bits 0x80000000 draw 4, giving 1.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // span fits 32 bits unsigned; draw in 64 bits to cover the full int range.
    const std::uint64_t draw = ((NextU64() >> 32) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw));
}

float Random::Value01() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    const float v = minInclusive + (maxInclusive - minInclusive) * Value01();
    // Rounding must not step outside the bounds.
    return std::clamp(v, lo, hi);
}

double Random::NextDouble() {
    // 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

Random& Random::Global() {
    static Random global(EntropySeed());
    return global;
}

void Random::SeedGlobal(std::uint64_t seed) {
    Global().Seed(seed);
}

}  // namespace Platform
