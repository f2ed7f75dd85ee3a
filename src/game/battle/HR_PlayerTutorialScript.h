#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace HornRush {

class HR_DragDropHandScript;
class HR_PlayerScript;
class HR_SlotScript;

// The local player's side of the tutorial: the hand hint that comes back after 7 s without a card
// in the first lesson, and the second lesson's wait for the power card, which points the hand at
// the slot holding it every 6 s until it is played. Lives on the blue side's node.
class HR_PlayerTutorialScript : public Platform::Component {
public:
    // Where the second lesson stands with its power card.
    enum class PowerLesson {
        Ahead,    // the player has not placed a card yet
        Pending,  // the first card is down; the lesson starts at the next search
        Waiting,  // the battle is held until the power card is played
        Done,     // the power card is down (or this is not the second lesson)
    };

    // --- assigned in the scene ----------------------------------------------------------------
    HR_PlayerScript* side = nullptr;
    HR_DragDropHandScript* hand = nullptr;

    static constexpr float kHandAgainSeconds = 7.0f;
    static constexpr float kPowerCardHintDelay = 2.0f;
    static constexpr float kPowerCardSearchSeconds = 6.0f;
    static constexpr float kComputerAfterPowerCard = 2.5f;
    static constexpr const char* kPlayHandAnimAgain = "PlayHandAnimAgain";

    // The tutorial of a side, or nullptr (the red side, or a scene without one).
    static HR_PlayerTutorialScript* Of(const HR_PlayerScript& side);

    // After `delay` seconds, while the power card has not been played: holds the battle, shows the
    // power-card hint, and points the hand at the first hand slot whose power card is paid for;
    // then looks again every 6 s.
    void FindPowerCardSlotAndShowHandAnim(float delay);
    // The looping hint of the first lesson, again.
    void PlayHandAnimAgain();

    // --- what the side's card play tells the tutorial -------------------------------------------
    // A card dragged onto one of the side's lanes: the hint makes way before the card lands.
    static void CardDroppedOnLane(HR_PlayerScript& side);
    // A lane accepted the selected card (just before it is placed).
    static void CardAccepted(HR_PlayerScript& side);
    // The card is placed: the lesson's steps that follow a placement.
    static void CardPlaced(HR_PlayerScript& side, const HR_SlotScript& slot);

    PowerLesson Lesson() const { return lesson_; }
    // Searches for the power card made so far.
    int PowerCardSearches() const { return searches_; }

protected:
    void Awake() override;

private:
    Platform::Routine PowerCardSearch(float delay);
    void EndPowerLesson();

    PowerLesson lesson_ = PowerLesson::Done;
    Platform::RoutineHandle search_;
    int searches_ = 0;
};

}  // namespace HornRush
