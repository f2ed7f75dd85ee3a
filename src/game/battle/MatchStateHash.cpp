/*
 * Folds the deciding state of a match into one 64-bit number, word by word. Both sides go in
 * first, then the lanes in list order, each with its bulls in list order. Order counts: the same
 * bulls listed differently give another hash.
 */
#include "game/battle/MatchStateHash.h"

#include <cmath>

#include "game/battle/HR_BullScript.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"

namespace HornRush {

namespace {

// FNV-1a over 64-bit words: small, and the same on every machine.
class Fnv {
public:
    // Takes the low byte first by shifting, so the machine's byte order does not matter.
    void Add(std::int64_t word) {
        auto bits = static_cast<std::uint64_t>(word);
        for (int i = 0; i < 8; ++i) {
            hash_ ^= bits & 0xffu;
            hash_ *= 0x100000001b3ULL;
            bits >>= 8;
        }
    }
    // 2.5 goes in as 250. A value that is not finite goes in as -1, because llround has no defined
    // result for it.
    void AddRounded(float value) { Add(std::isfinite(value) ? std::llround(value * 100.0) : -1); }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void AddSide(Fnv& fnv, const HR_PlayerScript* side) {
    if (side == nullptr) {
        fnv.Add(-1);
        return;
    }
    fnv.AddRounded(side->fCurrentHeath);
    fnv.AddRounded(side->fCurrentFillMana);
}

}  // namespace

std::uint64_t MatchStateHash::Of(const HR_InGameManager& manager) {
    Fnv fnv;
    AddSide(fnv, manager.PlayerScript);
    AddSide(fnv, manager.OpponentScript);
    // The lanes are reached through this side alone, red's bulls included, so without it the hash
    // ends here.
    if (manager.PlayerScript == nullptr) {
        return fnv.Value();
    }
    const HR_PlayerScript& blue = *manager.PlayerScript;
    for (Platform::Node* target : blue.listLanes) {
        const HR_LaneScript* lane = blue.LaneOfTarget(target);
        if (lane == nullptr) {
            continue;
        }
        fnv.Add(lane->iLaneId);
        for (const auto& ref : lane->listOfBullInLane) {
            if (const HR_BullScript* bull = ref.Get()) {
                fnv.Add(bull->isBlueTeam ? 1 : 2);
                fnv.AddRounded(bull->LaneY());
                fnv.AddRounded(bull->fForceY);
            }
        }
    }
    return fnv.Value();
}

}  // namespace HornRush
