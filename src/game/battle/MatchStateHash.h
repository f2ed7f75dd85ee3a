#pragma once

#include <cstdint>

namespace HornRush {

class HR_InGameManager;

// A fingerprint of what decides the match from here on: both sides' health and mana, and every
// live bull's lane, team, place and pushing force, rounded to hundredths so that it names the
// state rather than the last bits of a float. Two runs of the same match agree tick by tick.
class MatchStateHash {
public:
    MatchStateHash() = delete;
    static std::uint64_t Of(const HR_InGameManager& manager);
};

}  // namespace HornRush
