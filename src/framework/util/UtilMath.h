#pragma once

#include <cstdint>
#include <span>

// Small calculations of the framework's utility class.
namespace Orlo::Util {

// Sorts the values in place and returns the middle one; for an even count the mean of the two
// middle ones, truncated towards zero. An empty list raises InvalidOperationError.
int Median(std::span<int> values);

bool IsPrime(std::int64_t number);

}  // namespace Orlo::Util
