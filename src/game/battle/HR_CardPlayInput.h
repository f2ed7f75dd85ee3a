#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace Platform {
class Node;
class TouchCollider;
}  // namespace Platform

namespace HornRush {

class HR_LaneScript;
class HR_PlayerScript;
class HR_SlotScript;

// How a side plays a card: tap a card and then a lane, or drag a card and drop it on a lane. Both
// issue a card play to the match (HR_MatchCommands), which applies it at the start of the next
// tick through PlayOnLane and so the side's PlaceCardOnLane. Lives on the side's node next to its
// HR_PlayerScript; the computer opponent calls the same tap handlers, so every check here binds it
// too, and a play from a replay or a remote player passes CanPlay and PlayOnLane like a tap.
class HR_CardPlayInput : public Platform::Component {
public:
    // The input of a side, added to its node on first use.
    static HR_CardPlayInput& For(HR_PlayerScript& side);
    // A human side: each hand slot's tap and drag events and each lane target's tap reach the
    // handlers below. Connecting twice changes nothing.
    static void ConnectHumanSide(HR_PlayerScript& side);

    // Number of touches on the screen when the current drag started.
    std::int32_t InputTouchCount = 0;

    // --- the handlers (slot = the hand slot's node, target = a lane touch target's node) --------
    void SlotCardOnTap(Platform::Node* slot);
    void SlotCardOnDragStart(Platform::Node* slot);
    void SlotCardOnDrag(Platform::Node* slot, Platform::Vec2 delta);
    void SlotCardOnDragEnd(Platform::Node* slot);
    void LaneOnTap(Platform::Node* target);

    // The side's own play operation: the slot's card onto the lane if the start place takes it
    // (the test shows the "no more space" feedback when not); the selection is cleared either way.
    void PlayOnLane(HR_SlotScript& slot, HR_LaneScript& lane);
    // Whether the slot's card may be played now: the match is on, the tutorial allows it, the slot
    // holds a card and the side can pay for it.
    bool CanPlay(const HR_SlotScript& slot) const;

    // The object under the drag's touch (the dragged card itself never counts), or nullptr.
    Platform::Node* ReturnClickedObject();
    // Clears the selection: the lifted card goes back, the cost marker hides.
    void DeselectAll();

    // Whether the node is one of this side's lane touch targets ("MyCollider-N" for blue,
    // "OppCollider-N" for red) lying inside a lane.
    bool IsOwnLaneTarget(const Platform::Node* node) const;
    // The drag's touch in screen pixels; false with no touch on the screen.
    bool DragTouchPosition(Platform::Vec2& screen) const;

    static constexpr float kDragLift = 90.0f;
    static constexpr float kDragScale = 0.8f;
    static constexpr float kHighlightFade = 0.5f;

protected:
    void Awake() override;

private:
    HR_PlayerScript& Side() const;
    HR_SlotScript* SlotOf(Platform::Node* slot) const;
    bool CardTapsAllowed(const HR_SlotScript& slot) const;
    void SelectSlot(HR_SlotScript& slot);
    void ShowCostMarker(const HR_SlotScript& slot);
    void HideCostMarker();
    void SwitchOffHighlights();
    void FadeOutHighlights();
    void OnBlueSelected();
    void OnBluePlacement();

    HR_PlayerScript* side_ = nullptr;
    bool connected_ = false;
    // The finger that drives the current drag, so that a second finger on the screen never takes
    // it over; -1 when unknown.
    int dragFinger_ = -1;
};

}  // namespace HornRush
