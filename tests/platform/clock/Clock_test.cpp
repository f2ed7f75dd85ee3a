/*
 * Checks DateTime's conversion between calendar fields and Unix milliseconds, and the Clock that
 * supplies the current time. The Clock is process-wide: a test that makes it virtual has to hand
 * it back to the system, or later readers would see frozen time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock/Clock.h"

using Platform::DateTime;
using Platform::DateTimeKind;

TEST(DateTime, CivilFieldsRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        std::int64_t unixMs;
        int dayOfWeek;
    };
    // Days of the week count from Sunday as 0, so 1 January 1970, a Thursday, is 4. The row at
    // -500 needs rounding down: half a second before the epoch is 23:59:59.500 of the previous
    // day, where division towards zero would land in 1970.
    const std::vector<Case> cases = {
        {1970, 1, 1, 0, 0, 0, 0, 0, 4},
        {1970, 1, 2, 0, 0, 0, 0, 86'400'000, 5},
        {2020, 1, 1, 0, 0, 0, 0, 1'577'836'800'000, 3},
        {2000, 2, 29, 23, 59, 59, 999, 951'868'799'999, 2},
        {1969, 12, 31, 23, 59, 59, 500, -500, 3},
        {1, 1, 1, 0, 0, 0, 0, -62'135'596'800'000, 1},
    };
    for (const auto& c : cases) {
        DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc);
        EXPECT_EQ(t.UnixMilliseconds(), c.unixMs) << c.y;
        DateTime back = DateTime::FromUnixMilliseconds(c.unixMs);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.Millisecond(), c.ms);
        EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek);
    }
    EXPECT_EQ(DateTime::FromCivil(2021, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(DateTime::FromCivil(2020, 1, 1).AddDays(1).ToText(), "2020-01-02 00:00:00");
}

TEST(Clock, VirtualClockStandsStillUntilAdvanced) {
    Platform::Clock::SetVirtual(1'577'836'800'123, 3600);
    EXPECT_TRUE(Platform::Clock::IsVirtual());
    EXPECT_EQ(Platform::Clock::UtcMilliseconds(), 1'577'836'800'123);
    EXPECT_EQ(Platform::Clock::UtcNow().Kind(), DateTimeKind::Utc);
    // Midnight UTC plus the offset of 3600 seconds is one o'clock local time.
    EXPECT_EQ(Platform::Clock::LocalNow().Hour(), 1);
    EXPECT_EQ(Platform::Clock::LocalNow().Kind(), DateTimeKind::Local);
    EXPECT_EQ(Platform::Clock::LocalMillisecond(), 123);
    Platform::Clock::AdvanceVirtual(900);
    // 123 + 900 = 1023 ms, which carries into the seconds and leaves 23.
    EXPECT_EQ(Platform::Clock::LocalMillisecond(), 23);
    EXPECT_EQ(Platform::Clock::UtcNow().Second(), 1);
    Platform::Clock::UseSystem();
    EXPECT_FALSE(Platform::Clock::IsVirtual());
    // The system clock is well past 2020.
    EXPECT_GT(Platform::Clock::UtcMilliseconds(), 1'577'836'800'000);
}

TEST(Clock, LocalTimeFollowsTheTimeZone) {
    setenv("TZ", "UTC-2", 1);  // POSIX: two hours east of UTC
    // Makes the C library read TZ again after the change.
    tzset();
    EXPECT_EQ(Platform::Clock::UtcOffsetSeconds(), 7200);
    const auto utc = Platform::Clock::UtcMilliseconds();
    const auto local = Platform::Clock::LocalNow().UnixMilliseconds();
    // The two times come from separate readings of a running clock, so they differ by the offset
    // plus a little; a minute is allowed.
    EXPECT_NEAR(static_cast<double>(local - utc), 7'200'000.0, 60'000.0);
}
