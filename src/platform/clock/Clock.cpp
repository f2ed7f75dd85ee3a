/*
 * Answers every question about the current time from one of two sources, chosen by a flag: the
 * system clock with its time zone, or a virtual time and offset held in atomics. Each value is
 * atomic by itself, but the three are not read or changed as one.
 */
#include "platform/clock/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace Platform::Clock {
namespace {

// The virtual clock is read from any thread (catalogue loads, worker jobs), hence atomics.
std::atomic<bool> g_virtual{false};
std::atomic<std::int64_t> g_virtualMs{0};
std::atomic<std::int32_t> g_virtualOffset{0};

std::int64_t SystemUtcMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t SystemOffsetAt(std::int64_t utcMs) {
    std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    // The offset in force at that instant, daylight saving included.
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace

std::int64_t UtcMilliseconds() {
    return g_virtual.load() ? g_virtualMs.load() : SystemUtcMs();
}

std::int32_t UtcOffsetSeconds() {
    return g_virtual.load() ? g_virtualOffset.load() : SystemOffsetAt(SystemUtcMs());
}

DateTime UtcNow() {
    return DateTime::FromUnixMilliseconds(UtcMilliseconds(), DateTimeKind::Utc);
}

DateTime LocalNow() {
    std::int64_t utc = 0;
    std::int32_t offset = 0;
    if (g_virtual.load()) {
        utc = g_virtualMs.load();
        offset = g_virtualOffset.load();
    } else {
        // Read once, so that the time and its offset belong to the same instant.
        utc = SystemUtcMs();
        offset = SystemOffsetAt(utc);
    }
    // With an offset of 3600, UTC 0 becomes 3600000 ms, which reads as 01:00.
    return DateTime::FromUnixMilliseconds(utc + offset * 1000LL, DateTimeKind::Local);
}

int LocalMillisecond() {
    return LocalNow().Millisecond();
}

void SetVirtual(std::int64_t utcMilliseconds, std::int32_t utcOffsetSeconds) {
    g_virtualMs.store(utcMilliseconds);
    g_virtualOffset.store(utcOffsetSeconds);
    // Set last, so a thread that sees the virtual clock switched on also sees its values.
    g_virtual.store(true);
}

void AdvanceVirtual(std::int64_t milliseconds) {
    g_virtualMs.fetch_add(milliseconds);
}

void UseSystem() {
    g_virtual.store(false);
}

bool IsVirtual() {
    return g_virtual.load();
}

}  // namespace Platform::Clock
