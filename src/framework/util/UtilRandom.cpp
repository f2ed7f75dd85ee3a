/*
 * Draws floats and integers from one generator, created at the first draw, so both overloads
 * advance the same sequence.
 */
#include "framework/util/UtilRandom.h"

#include "platform/clock/Clock.h"
#include "platform/random/Random.h"

namespace Orlo::Util {

namespace {

Platform::Random& Generator() {
    static Platform::Random generator(static_cast<std::uint64_t>(Platform::Clock::LocalMillisecond()));
    return generator;
}

}  // namespace

float GetRandomNumber(float min, float max) {
    const double u = Generator().NextDouble();
    // Working in double keeps max - min from overflowing a float. Reversed bounds also work: 5, 1
    // and u = 0.25 give 4.
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * u);
}

int GetRandomNumber(int min, int max) {
    return Generator().Range(min, max);
}

}  // namespace Orlo::Util
