#include "framework/util/UtilMath.h"

#include <algorithm>
#include <limits>

#include "framework/util/UtilErrors.h"

namespace Orlo::Util {

int Median(std::span<int> values) {
    if (values.empty()) {
        throw InvalidOperationError("Sequence contains no elements");
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    if (values.size() % 2 == 1) {
        return values[mid];
    }
    // In 64 bits so two large values do not overflow on the way.
    const std::int64_t sum = static_cast<std::int64_t>(values[mid - 1]) + values[mid];
    return static_cast<int>(sum / 2);
}

bool IsPrime(std::int64_t number) {
    if (number < 2) {
        return false;
    }
    if (number < 4) {
        return true;
    }
    if (number % 2 == 0 || number % 3 == 0) {
        return false;
    }
    for (std::int64_t d = 5; d <= number / d; d += 6) {
        if (number % d == 0 || number % (d + 2) == 0) {
            return false;
        }
    }
    return true;
}

std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // b is first held to a range whose sum with any 32-bit value fits 64 bits.
    const std::int64_t sum = a + std::clamp<std::int64_t>(b, 2 * lowest, 2 * highest);
    return static_cast<std::int32_t>(std::clamp(sum, lowest, highest));
}

}  // namespace Orlo::Util
