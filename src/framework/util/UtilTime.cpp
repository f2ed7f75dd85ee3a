/*
 * Converts the clock's UTC offset and plain durations into larger units by arithmetic alone,
 * keeping no state between calls.
 */
#include "framework/util/UtilTime.h"

#include <cmath>

#include "platform/clock/Clock.h"

namespace Orlo::Util {

double GetTimeZone() {
    const double hours = static_cast<double>(Platform::Clock::UtcOffsetSeconds()) / 3600.0;
    // Scaling by ten around the rounding keeps one decimal: 20700 seconds is 5.75 hours, 57.5
    // rounds to 58, and the result is 5.8.
    return std::round(hours * 10.0) / 10.0;  // std::round takes halves away from zero
}

void GetTimeComponents(std::int64_t time, std::int64_t& days, std::int64_t& hours, std::int64_t& minutes,
                       std::int64_t& seconds) {
    days = 0;
    hours = 0;
    minutes = 0;
    seconds = time % 60;
    if (time >= 60) {
        minutes = time / 60;
        // Each unit is divided before it is reduced: 90061 seconds gives 1501 minutes, then 25
        // hours and 1 minute, then 1 day and 1 hour.
        if (minutes >= 60) {
            hours = minutes / 60;
            minutes %= 60;
            if (hours >= 24) {
                days = hours / 24;
                hours %= 24;
            }
        }
    }
}

void GetFormattedTime(std::chrono::milliseconds timeSpan, std::int64_t& days, std::int64_t& /*hours*/,
                      std::int64_t& /*minutes*/, std::int64_t& /*seconds*/) {
    // The cast drops the fraction, so 47 hours count as 1 day.
    const auto wholeDays = std::chrono::duration_cast<std::chrono::days>(timeSpan).count();
    if (wholeDays >= 1) {
        days = wholeDays;
    }
}

}  // namespace Orlo::Util
