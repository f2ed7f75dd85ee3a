#include "game/battle/CardStatLimits.h"

#include <array>
#include <cmath>
#include <string>

namespace HornRush {

namespace {

// Four digits keep the numbers on the rules rows; ten times the packaged catalogue's largest.
constexpr std::array<CardStatRange, 6> kRanges = {{
    {"Mana", true, -9999, 9999, true},
    {"Weight", true, 1, 9999, true},
    {"Damage", true, -9999, 9999, true},
    {"Speed", true, -9999, 9999, true},
    {"MulForceValue", false, -100, 100, false},
    {"MulForceTime", false, 0, 600, true},
}};

}  // namespace

std::span<const CardStatRange> CardStatLimits::All() {
    return kRanges;
}

const CardStatRange* CardStatLimits::Find(std::string_view stat) {
    for (const CardStatRange& range : kRanges) {
        if (range.stat == stat) {
            return &range;
        }
    }
    return nullptr;
}

bool CardStatLimits::Allows(const CardStatRange& range, double value) {
    return std::isfinite(value) && value >= range.lowest && value <= range.highest &&
           (range.zeroAllowed || value != 0.0);
}

std::string CardStatLimits::Rule(const CardStatRange& range) {
    // The bounds are whole numbers, for the fractional stats too.
    const auto text = [](double bound) { return std::to_string(static_cast<long long>(bound)); };
    return std::string(range.stat) + " must be from " + text(range.lowest) + " to " + text(range.highest) +
           (range.zeroAllowed ? "" : ", not 0");
}

}  // namespace HornRush
