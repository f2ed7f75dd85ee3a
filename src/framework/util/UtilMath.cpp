#include "framework/util/UtilMath.h"

#include <algorithm>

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

}  // namespace Orlo::Util
