#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace Platform {

// What a date-time's clock reading means. Unspecified readings are treated as UTC by callers.
enum class DateTimeKind { Unspecified, Utc, Local };

// A wall-clock reading with millisecond resolution, counted from 1970-01-01 00:00:00 of its own
// clock (so a local reading counts local seconds), plus what kind of reading it is.
class DateTime {
public:
    DateTime() = default;
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds,
                                         DateTimeKind kind = DateTimeKind::Unspecified);
    // Proleptic Gregorian calendar; fields out of range are not checked beyond what the
    // arithmetic does (month 1-12 and day 1-31 are expected).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    std::int64_t UnixMilliseconds() const noexcept { return ms_; }
    DateTimeKind Kind() const noexcept { return kind_; }

    int Year() const;
    int Month() const;  // 1-12
    int Day() const;    // 1-31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday
    int DayOfYear() const;  // 1-366

    DateTime AddMilliseconds(std::int64_t ms) const { return FromUnixMilliseconds(ms_ + ms, kind_); }
    DateTime AddSeconds(std::int64_t s) const { return AddMilliseconds(s * 1000); }
    DateTime AddDays(std::int64_t d) const { return AddMilliseconds(d * 86'400'000); }
    // The same reading with another kind (no conversion).
    DateTime WithKind(DateTimeKind kind) const { return FromUnixMilliseconds(ms_, kind); }

    // "YYYY-MM-DD hh:mm:ss" (for logs and tests).
    std::string ToText() const;

    // Compares the clock readings only, as the kinds are not converted.
    friend bool operator==(const DateTime& a, const DateTime& b) noexcept { return a.ms_ == b.ms_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) noexcept {
        return a.ms_ <=> b.ms_;
    }

private:
    struct Civil {
        int year, month, day, hour, minute, second, millisecond;
    };
    Civil Split() const;

    std::int64_t ms_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Platform
