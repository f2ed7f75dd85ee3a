#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "MatchScenario.h"
#include "game/battle/HR_BullScript.h"

using Scenario::Match;
using Scenario::Mode;

namespace {

// A whole match with both sides fed by the test: every half second each side plays an affordable
// card of its hand on a lane whose start place is free. Returns the match's record.
std::string PlayWholeMatch(std::uint64_t seed, bool& finished) {
    Match m(Mode::VsPlayer, seed);
    finished = false;
    if (!m.UntilPlaying()) {
        return "never started";
    }
    std::mt19937 choose(static_cast<std::mt19937::result_type>(seed));
    std::ostringstream record;
    auto& manager = m.Manager();
    int frame = 0;
    while (!manager.hasResult && frame < 60 * 130) {
        m.H().Frames(1);
        ++frame;
        if (frame % 30 != 0 || manager.isGameOver) {
            continue;
        }
        for (HornRush::HR_PlayerScript* side : {&m.Blue(), &m.Red()}) {
            std::vector<HornRush::HR_SlotScript*> slots;
            for (HornRush::HR_SlotScript* slot : side->listSlots) {
                if (slot->m_Card->ActiveSelf() && side->CanAfford(*slot)) {
                    slots.push_back(slot);
                }
            }
            if (slots.empty()) {
                continue;
            }
            HornRush::HR_SlotScript* slot = slots[choose() % slots.size()];
            HornRush::HR_LaneScript& lane = m.Lane(static_cast<int>(choose() % 5) + 1);
            if (!slot->card->IsPowerCard() && !lane.IsStartPlaceEmpty(side->isBlueTeam, false)) {
                continue;
            }
            record << frame << (side->isBlueTeam ? " B " : " R ") << slot->card->CardId().value_or("?")
                   << " L" << lane.iLaneId << "\n";
            side->PlaceCardOnLane(slot, &lane);
        }
    }
    record << "end " << frame << " blue " << m.Blue().fCurrentHeath << " red " << m.Red().fCurrentHeath
           << " crowns " << m.Blue().iCrownCollectCount << "-" << m.Red().iCrownCollectCount << " blueLose "
           << manager.resultBlueLose << " draw " << manager.resultDraw << "\n";
    if (manager.hasResult) {
        finished = true;
        // The outcome agrees with the health left.
        const float blue = m.Blue().fCurrentHeath;
        const float red = m.Red().fCurrentHeath;
        EXPECT_EQ(manager.resultDraw, blue == red);
        if (!manager.resultDraw) {
            EXPECT_EQ(manager.resultBlueLose, red > blue);
        }
        // Crowns follow the other side's health.
        auto crownsFor = [](float health) {
            return health <= 0.0f ? 3 : health <= 0.34f * 65.0f ? 2 : health <= 0.67f * 65.0f ? 1 : 0;
        };
        EXPECT_EQ(m.Blue().iCrownCollectCount, crownsFor(red));
        EXPECT_EQ(m.Red().iCrownCollectCount, crownsFor(blue));
    }
    m.Snapshot("match_end_" + std::to_string(seed));
    return record.str();
}

}  // namespace

// A full match runs to the result hand-over, and the same seed plays the same match.
TEST(MatchFlow, FullMatchIsReproducible) {
    bool finishedA = false;
    bool finishedB = false;
    const std::string a = PlayWholeMatch(5, finishedA);
    const std::string b = PlayWholeMatch(5, finishedB);
    EXPECT_TRUE(finishedA);
    EXPECT_TRUE(finishedB);
    EXPECT_EQ(a, b);
    EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 20) << a;
    bool finishedC = false;
    const std::string c = PlayWholeMatch(6, finishedC);
    EXPECT_TRUE(finishedC);
    EXPECT_NE(a, c);
}
