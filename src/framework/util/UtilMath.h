#pragma once

#include <cstdint>
#include <span>

// Small calculations of the framework's utility class.
namespace Orlo::Util {

// Sorts the values in place and returns the middle one; for an even count the mean of the two
// middle ones, truncated towards zero. An empty list raises InvalidOperationError.
int Median(std::span<int> values);

bool IsPrime(std::int64_t number);

// a + b held to the 32-bit range: stored counters (crowns, sessions, rounds) that a long life or a
// hand-edited file brings to the limit stay there instead of wrapping round to negative.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);

}  // namespace Orlo::Util
