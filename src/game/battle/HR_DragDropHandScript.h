#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Node;
}

namespace HornRush {

class HR_PlayerScript;

// The tutorial's hand: it picks a card up from one of the local player's hand slots and drops it
// on the middle lane, showing a new player how a card is played. Lives on the hand object; the
// hand sprite and the card outline travel between the hand object and the lane while it plays.
class HR_DragDropHandScript : public Platform::Component {
public:
    // --- assigned in the scene ----------------------------------------------------------------
    Platform::Node* m_FingerTap = nullptr;             // the hand sprite
    Platform::Node* m_FingerTapCardSelectd = nullptr;  // the card outline
    Platform::Node* m_FingerTapEffect = nullptr;       // the tap effect
    // The local player's side: its hand slots and its lanes are where the hand works.
    HR_PlayerScript* blueSide = nullptr;

    static constexpr const char* kHandOpen = "Tutorial_Hand_a";
    static constexpr const char* kHandPressing = "Tutorial_Hand_b";
    static constexpr const char* kOutline = "Tutorial_card_stroke_a";
    static constexpr const char* kOutlinePressed = "Tutorial_card_stroke_b";
    // The lane the hand drops the card on: the middle one of the side's five.
    static constexpr int kDropLane = 2;

    // Plays the hint from hand slot iLanePos (-1: slot 0, with a gentle entry); a looping hint
    // starts over from slot 0 after each drop.
    void StartDragDropAnim(bool isLoop, std::int32_t iLanePos);
    // The same after `delay` seconds. Starting a hint replaces the one playing: there is one hand.
    void PlayDragAndDropAnim(float delay, bool isLoop, std::int32_t iLanePos);
    // Hides the hand, the outline and the tap effect, then the hand object.
    void StopDragDropAnim();

    // Whether a hint is playing, the step it is at (0 to 8; -1 when none) and the hand slot it
    // picks the card from.
    bool IsPlaying() const;
    int State() const { return state_; }
    std::int32_t SlotIndex() const { return slotIndex_; }
    // Where the hand drops the card: the side's touch target on the middle lane (nullptr without one).
    Platform::Node* DropTarget() const;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    // One row of the hint's table: what a step does, then how long it waits (negative: the next
    // step follows at once) and which step comes next (negative: the hint ends).
    struct Transition {
        float wait;
        int next;
    };
    Transition Enter(int state);
    Platform::Routine Animate();
    void AttachToHandObject(Platform::Node* node, int depth);
    void AttachToLane(Platform::Node* node, int depth);

    Platform::RoutineHandle routine_;
    int state_ = -1;
    float delay_ = 0.0f;
    bool isLoop_ = false;
    std::int32_t iLanePos_ = -1;
    std::int32_t slotIndex_ = -1;
    // The sprites' drawing depths inside the hand object, kept to return to.
    int handDepth_ = 0;
    int outlineDepth_ = 0;
};

}  // namespace HornRush
