#pragma once

#include "platform/app/DebugCounterSource.h"

namespace HornRush {

// What the battle adds to the debug overlay: the bulls alive in the five lanes (none outside a
// match).
class BattleDebugCounters final : public Platform::DebugCounterSource {
public:
    int CounterCount() const override { return 1; }
    std::string_view CounterName(int index) const override;
    std::int64_t CounterValue(int index) const override;

    // Bulls alive in the running match's lanes, dying ones included; 0 outside a match.
    static int LiveBulls();
};

}  // namespace HornRush
