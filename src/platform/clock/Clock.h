#pragma once

#include <cstdint>

#include "platform/clock/DateTime.h"

// The engine's wall clock. Everything that reads "now" (time stamps, clock-seeded generators,
// shuffles) reads it here, so a test or a seeded headless run can replace it with a virtual clock
// and get the same results every time.
namespace Platform::Clock {

// Milliseconds since 1970-01-01 00:00:00 UTC, now.
std::int64_t UtcMilliseconds();
// The local time zone's offset from UTC now, in seconds (local = UTC + offset).
std::int32_t UtcOffsetSeconds();

DateTime UtcNow();    // kind Utc
DateTime LocalNow();  // kind Local: the local wall-clock reading
// The millisecond part (0-999) of the local time now.
int LocalMillisecond();

// Switches to a virtual clock standing at the given UTC time, with a fixed local offset. It only
// moves when told to (AdvanceVirtual), e.g. by the frame loop of a headless run.
void SetVirtual(std::int64_t utcMilliseconds, std::int32_t utcOffsetSeconds = 0);
void AdvanceVirtual(std::int64_t milliseconds);
// Back to the system clock and the system's time zone.
void UseSystem();
bool IsVirtual();

}  // namespace Platform::Clock
