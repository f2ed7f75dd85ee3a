#pragma once

namespace Orlo::Util {

// Draws from the utility class's own generator, seeded once with the millisecond part of the
// local time when it is first used.
// min + (max - min) * a uniform value in [0, 1).
float GetRandomNumber(float min, float max);
// A uniform integer in [min, max); min when the range is empty (min >= max).
int GetRandomNumber(int min, int max);

}  // namespace Orlo::Util
