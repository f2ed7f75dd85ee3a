/*
 * Converts between a millisecond count and calendar fields. The count is the only stored form of
 * the reading: FromCivil turns fields into it, and each getter splits it again through Split. Both
 * directions use day numbers relative to 1970-01-01, with rounding towards the past so that
 * earlier dates work too.
 */
#include "platform/clock/DateTime.h"

#include <cstdio>

namespace Platform {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Plain division rounds towards zero, which would put -1 ms on day 0. Here it gives day -1,
// leaving 86399999 ms of that day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so a leap day comes last and shifts no other month; January
    // and February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days. For 1970-01-01 the era is 4, the year in it 369 and the
    // day in that year 306, so doe is 135080 and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, through the same eras and years starting in March.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 0 to 9 are March to December; 10 and 11 are January and February, which the next line
    // puts in the following year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds, DateTimeKind kind) {
    DateTime t;
    t.ms_ = milliseconds;
    t.kind_ = kind;
    return t;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
    // Times past their range carry over: hour 25 gives 01:00 on the next day.
    const std::int64_t days = DaysFromCivil(year, month, day);
    const std::int64_t ms =
        days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
    return FromUnixMilliseconds(ms, kind);
}

DateTime::Civil DateTime::Split() const {
    const std::int64_t days = FloorDiv(ms_, kMsPerDay);
    std::int64_t rest = ms_ - days * kMsPerDay;
    Civil c{};
    CivilFromDays(days, c.year, c.month, c.day);
    c.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    c.second = static_cast<int>(rest % 60);
    rest /= 60;
    c.minute = static_cast<int>(rest % 60);
    c.hour = static_cast<int>(rest / 60);
    return c;
}

int DateTime::Year() const {
    return Split().year;
}
int DateTime::Month() const {
    return Split().month;
}
int DateTime::Day() const {
    return Split().day;
}
int DateTime::Hour() const {
    return Split().hour;
}
int DateTime::Minute() const {
    return Split().minute;
}
int DateTime::Second() const {
    return Split().second;
}
int DateTime::Millisecond() const {
    return Split().millisecond;
}

int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = FloorDiv(ms_, kMsPerDay);
    // Adding 7 keeps the remainder positive before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const {
    const Civil c = Split();
    // For 1 March 2024 the difference is 60 days, so the result is 61.
    return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1) + 1);
}

std::string DateTime::ToText() const {
    const Civil c = Split();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buf;
}

}  // namespace Platform
