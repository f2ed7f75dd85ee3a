#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// Figures only the game knows (live bulls), shown by the debug overlay below the engine's own.
// Read once per drawn frame while the overlay shows, so answers must be cheap and allocate nothing.
class DebugCounterSource {
public:
    static constexpr int kMaxCounters = 4;

    virtual ~DebugCounterSource() = default;
    // 0 to kMaxCounters; the overlay shows no more than that.
    virtual int CounterCount() const = 0;
    // A short name for the row ("bulls") that lives as long as the source.
    virtual std::string_view CounterName(int index) const = 0;
    virtual std::int64_t CounterValue(int index) const = 0;
};

}  // namespace Platform
