#pragma once

#include <array>
#include <cstdint>

namespace Platform {

// What the drawn frames of play cost in wall time (events, the ticks stepped and the drawing),
// summed up at debug level once per kTicksPerReport ticks of game time. The stretches are counted
// in ticks, so two builds playing the same match (a replay, say) report the same moments of it.
class FrameWorkLog {
public:
    static constexpr std::int64_t kTicksPerReport = 600;

    // A drawn frame took `seconds`; `ticks` is the engine's tick count after it.
    void Add(double seconds, std::int64_t ticks);

private:
    void Report(std::int64_t toTick);

    // Enough for a 240 Hz display; a longer stretch counts the rest in the mean only.
    std::array<float, 2400> samples_{};
    std::size_t kept_ = 0;
    std::int64_t frames_ = 0;
    double total_ = 0.0;
    std::int64_t fromTick_ = 0;
};

}  // namespace Platform
