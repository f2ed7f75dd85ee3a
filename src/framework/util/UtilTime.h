#pragma once

#include <chrono>
#include <cstdint>

namespace Orlo::Util {

// The local time's offset from UTC in hours, to one decimal (halves away from zero).
double GetTimeZone();

// Splits a number of seconds into days, hours, minutes and seconds. Every output starts at
// 0; a larger unit is only filled in once the time reaches it (59 -> 0:0:0:59,
// 3661 -> 0:1:1:1, 90000 -> 1:1:0:0).
void GetTimeComponents(std::int64_t time, std::int64_t& days, std::int64_t& hours, std::int64_t& minutes,
                       std::int64_t& seconds);

// Sets days to the span's whole days when there is at least one; the other outputs keep what
// the caller passed in.
void GetFormattedTime(std::chrono::milliseconds timeSpan, std::int64_t& days, std::int64_t& hours,
                      std::int64_t& minutes, std::int64_t& seconds);

}  // namespace Orlo::Util
