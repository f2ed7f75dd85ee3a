#pragma once

#include "platform/scene/Routine.h"

namespace Platform {
class Node;
}

namespace HornRush {

class HR_PlayerScript;

// The computer's play of a side: one turn chooses a card, waits, chooses a lane, taps it through
// the side's own tap handlers (so the affordability, start-place and tutorial rules bind it like
// a person) and schedules the next turn after a pause that shortens as its health falls.
class HR_ComputerOpponent {
public:
    HR_ComputerOpponent() = delete;

    // Starts the side's turns; the first comes after `delay` seconds of game time.
    static void StartTurns(HR_PlayerScript& side, float delay);
    // One turn, started after `delay` seconds; it starts the next one. Runs on the side, so it
    // ends with it.
    static Platform::Routine PlayAITurn(HR_PlayerScript& side, float delay);

    // The lane the turn picks for the selected card (nullptr: the side has no lanes).
    static Platform::Node* ChooseLane(HR_PlayerScript& side);
    // The pause before the next turn: [2, 6] s in the tutorial, else from 1.1 s up to a bound
    // that falls with the side's health.
    static float NextTurnDelay(const HR_PlayerScript& side);

    static constexpr float kThinkSeconds = 0.6f;
};

}  // namespace HornRush
