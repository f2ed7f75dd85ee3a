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

    // The lane the turn picks for the selected card (nullptr: the side has no lanes): DrawLane,
    // then for a bull card FreeTargetFrom.
    static Platform::Node* ChooseLane(HR_PlayerScript& side);
    // The lane the turn draws: for a power card the lane where the side's chain weighs most, in
    // the locked tutorial the middle one, else the player's last lane or a random one. It tests no
    // start place, so it changes nothing on the field.
    static Platform::Node* DrawLane(HR_PlayerScript& side);
    // `chosen` if its start place is free, else the first lane in order whose start place is, else
    // `chosen`; each test shows its feedback and moves that lane's smart push. Part of applying
    // the computer's play, so a replay makes the same tests at the same tick.
    static Platform::Node* FreeTargetFrom(HR_PlayerScript& side, Platform::Node* chosen);
    // The pause before the next turn: [2, 6] s in the tutorial, else from 1.1 s up to a bound
    // that falls with the side's health.
    static float NextTurnDelay(const HR_PlayerScript& side);

    static constexpr float kThinkSeconds = 0.6f;
};

}  // namespace HornRush
