/*
 * Turns touches on hand slots and lane targets into card plays for one side. A slot tap sets or
 * clears the side's selectedCrad; a drag begins with that same tap, carries the card's face under
 * the finger, and ends as a lane tap or a deselect. A lane tap with a card selected issues a
 * command when HR_MatchCommands has an instance, and otherwise goes straight to PlayOnLane. The
 * selection is kept on the HR_PlayerScript, while this component remembers the side, the
 * connection and the dragging finger. Handlers may run only once side_ is set.
 */
#include "game/battle/HR_CardPlayInput.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_PlayerTutorialScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenPosition.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

// Without a manager the match counts as running, so the handlers also work where no match manager
// exists.
bool MatchOver() {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    return manager != nullptr && manager->isGameOver;
}

bool WaitingForTap() {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    return manager != nullptr && manager->isWaitingForTap;
}

// Index 0 alone counts: the step checks that use this do not hold back later tutorial matches.
bool FirstTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 0;
}

// Callers compare the result with < and <=, so they depend on the order of the FTUE enumerators.
FTUE TutorialStep() {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    return manager != nullptr ? manager->eFTUEStep : FTUE::NONE;
}

bool IsPowerCard(const HR_SlotScript& slot) {
    return slot.card && slot.card->IsPowerCard();
}

// The touch target of a slot: on the slot's node, else on its card face or another child.
Platform::TouchCollider* SlotCollider(Platform::Node& slot) {
    if (auto* own = slot.GetComponent<Platform::TouchCollider>()) {
        return own;
    }
    return slot.GetComponentInChildren<Platform::TouchCollider>(true);
}

// The walk starts at the node itself, so a root lies in its own subtree; a null node lies in none.
bool IsInSubtree(const Platform::Node* node, const Platform::Node* root) {
    for (const Platform::Node* n = node; n != nullptr; n = n->Parent()) {
        if (n == root) {
            return true;
        }
    }
    return false;
}

}  // namespace

HR_CardPlayInput& HR_CardPlayInput::For(HR_PlayerScript& side) {
    Platform::Node* node = side.GetNode();
    if (auto* input = node->GetComponent<HR_CardPlayInput>()) {
        return *input;
    }
    auto* input = node->AddComponent<HR_CardPlayInput>();
    // Set here as well as in Awake, so the returned input has its side whether or not Awake has
    // run yet.
    input->side_ = &side;
    return *input;
}

void HR_CardPlayInput::Awake() {
    if (side_ == nullptr) {
        side_ = GetComponent<HR_PlayerScript>();
    }
}

// Dereferences side_ unchecked: For or Awake must have set it first.
HR_PlayerScript& HR_CardPlayInput::Side() const {
    return *side_;
}

void HR_CardPlayInput::ConnectHumanSide(HR_PlayerScript& side) {
    HR_CardPlayInput& input = For(side);
    // Handlers are added, not replaced. A second set would make one tap run SlotCardOnTap twice:
    // the first call selects the card, the second finds it selected and puts it back.
    if (input.connected_) {
        return;
    }
    input.connected_ = true;
    // The handlers run on the component, which lives as long as the side's node and so as long
    // as the slots and targets of the side's own scene.
    HR_CardPlayInput* self = &input;
    for (HR_SlotScript* slot : side.listSlots) {
        if (slot == nullptr) {
            continue;
        }
        Platform::Node* node = slot->GetNode();
        Platform::TouchCollider* collider = SlotCollider(*node);
        if (collider == nullptr) {
            Platform::Log::Warn("Hand slot '{}' has no touch target; its card cannot be played by touch",
                                node->Name());
            continue;
        }
        collider->OnTap.Add([self, node] { self->SlotCardOnTap(node); });
        collider->OnDragStart.Add([self, node] { self->SlotCardOnDragStart(node); });
        collider->OnDrag.Add([self, node](Platform::Vec2 delta) { self->SlotCardOnDrag(node, delta); });
        collider->OnDragEnd.Add([self, node] { self->SlotCardOnDragEnd(node); });
    }
    for (Platform::Node* target : side.listLanes) {
        if (target == nullptr) {
            continue;
        }
        // Lane targets need no drag events: a dropped card finds its lane by the hit test in
        // SlotCardOnDragEnd.
        if (auto* collider = target->GetComponent<Platform::TouchCollider>()) {
            collider->OnTap.Add([self, target] { self->LaneOnTap(target); });
        }
    }
}

HR_SlotScript* HR_CardPlayInput::SlotOf(Platform::Node* slot) const {
    return slot != nullptr ? slot->GetComponent<HR_SlotScript>() : nullptr;
}

// Shared by SlotCardOnTap and CanPlay, so a play is refused under the same conditions as a tap.
// Price is left out, because the tap handler answers a card that is too dear differently from a
// forbidden one.
bool HR_CardPlayInput::CardTapsAllowed(const HR_SlotScript& slot) const {
    if (MatchOver()) {
        return false;
    }
    // While the match waits for a tap, the blue side's power card is the one kind of card that
    // passes.
    if (WaitingForTap() && (!Side().isBlueTeam || !IsPowerCard(slot))) {
        return false;
    }
    if (FirstTutorialMatch() && TutorialStep() < FTUE::FINISHED) {
        return false;
    }
    // An emptied slot keeps its last card for the next-card logic, but there is nothing to play.
    if (slot.m_Card != nullptr && !slot.m_Card->ActiveSelf()) {
        return false;
    }
    return static_cast<bool>(slot.card);
}

// ---- selecting -------------------------------------------------------------------------------

void HR_CardPlayInput::SlotCardOnTap(Platform::Node* slotNode) {
    HR_SlotScript* slot = SlotOf(slotNode);
    if (slot == nullptr || !CardTapsAllowed(*slot)) {
        return;
    }
    HR_PlayerScript& side = Side();
    // The toggle comes before the price check, so a lifted card can be put back whatever the mana
    // is now.
    if (slot == side.selectedCrad) {
        DeselectAll();
        return;
    }
    if (side.CanAfford(*slot)) {
        SelectSlot(*slot);
        return;
    }
    // Too dear: whatever was lifted goes back; the chosen lane stays.
    side.selectedCrad = nullptr;
    // DeselectAll is not used here because it would clear selectedLane too.
    HideCostMarker();
    for (HR_SlotScript* s : side.listSlots) {
        if (s != nullptr) {
            s->SetSelected(false);
        }
    }
}

void HR_CardPlayInput::SelectSlot(HR_SlotScript& slot) {
    HR_PlayerScript& side = Side();
    ShowCostMarker(slot);
    if (side.isBlueTeam) {
        OnBlueSelected();
    }
    side.selectedCrad = &slot;
    MyGameManager::Play(&MyGameManager::card_Select);
    // All slots are lowered before the chosen one is raised, which leaves a single lifted card
    // even when the selection jumps from one slot to another.
    for (HR_SlotScript* s : side.listSlots) {
        if (s != nullptr) {
            s->SetSelected(false);
        }
    }
    slot.SetSelected(true);
}

void HR_CardPlayInput::ShowCostMarker(const HR_SlotScript& slot) {
    Platform::Node* marker = Side().spr_ManaRequiredThatCard;
    if (marker == nullptr) {
        return;
    }
    // Shown before the bar is looked up: with no foreground sprite the marker still appears, at
    // the width it already had.
    marker->SetActive(true);
    // The bar's foreground spans the whole bar (its fill amount shows the mana), so the marker's
    // share of it is the card's share of a full bar of 10.
    const Platform::ProgressBar* bar = Side().manaBar;
    const Platform::Sprite* foreground = bar != nullptr ? bar->Foreground() : nullptr;
    if (foreground == nullptr) {
        return;
    }
    if (auto* sprite = marker->GetComponent<Platform::Sprite>()) {
        // A card costing 5 on a foreground 305 wide gives 5 / 10 * 305 = 152.5, cut to 152.
        sprite->SetWidth(std::trunc(slot.fRequredMana / 10.0f * foreground->Width()));
    }
}

void HR_CardPlayInput::HideCostMarker() {
    if (Platform::Node* marker = Side().spr_ManaRequiredThatCard) {
        marker->SetActive(false);
    }
}

void HR_CardPlayInput::DeselectAll() {
    HR_PlayerScript& side = Side();
    // The depth raised by SlotCardOnDrag is reset first, while selectedCrad still tells which slot
    // it belongs to. Calling this with nothing selected is allowed.
    if (side.selectedCrad != nullptr) {
        side.selectedCrad->ResetDepth();
    }
    side.selectedCrad = nullptr;
    side.selectedLane = nullptr;
    dragFinger_ = -1;
    HideCostMarker();
    for (HR_SlotScript* s : side.listSlots) {
        if (s != nullptr) {
            s->SetSelected(false);
        }
    }
}

// ---- dragging --------------------------------------------------------------------------------

void HR_CardPlayInput::SlotCardOnDragStart(Platform::Node* slotNode) {
    if (MatchOver() || (FirstTutorialMatch() && TutorialStep() <= FTUE::THIRD)) {
        return;
    }
    const auto& input = Platform::Input::Instance();
    // Kept for DragTouchPosition, which falls back on it when the dragging finger cannot be found.
    InputTouchCount = input.TouchCount();
    // The finger inside the card is the one dragging it; other fingers may rest anywhere.
    dragFinger_ = -1;
    if (Platform::TouchCollider* collider = slotNode != nullptr ? SlotCollider(*slotNode) : nullptr) {
        for (const Platform::Touch& touch : input.Touches()) {
            if (collider->ContainsWorldPoint(Platform::Camera::Main().ScreenToWorld(touch.position))) {
                dragFinger_ = touch.fingerId;
                break;
            }
        }
    }
    // No touch lies inside the card: the last one in the list is taken, so with two touches
    // GetTouch(1). With no touches the finger stays -1.
    if (dragFinger_ < 0 && InputTouchCount > 0) {
        dragFinger_ = input.GetTouch(InputTouchCount - 1).fingerId;
    }
    // Selecting goes through the tap handler, so a drag meets the same checks as a tap.
    SlotCardOnTap(slotNode);
}

// Looks for the remembered finger by id, since a touch's place in the list can shift as fingers
// come and go. When it returns false, screen is left unwritten.
bool HR_CardPlayInput::DragTouchPosition(Platform::Vec2& screen) const {
    const auto& touches = Platform::Input::Instance().Touches();
    if (touches.empty()) {
        return false;
    }
    for (const Platform::Touch& touch : touches) {
        if (touch.fingerId == dragFinger_) {
            screen = touch.position;
            return true;
        }
    }
    // The dragging finger is unknown: the touch at the position the drag started with, or the
    // last one when fewer fingers are left.
    const int count = static_cast<int>(touches.size());
    // The list is not empty here, so the bounds 1 and count are in order. Started with 2 touches
    // and now 3: index 1. Started with 2 and now 1: index 0. A start count of 0 is raised to 1 and
    // also gives index 0.
    const int index = std::clamp(std::min(count, InputTouchCount), 1, count) - 1;
    screen = touches[static_cast<std::size_t>(index)].position;
    return true;
}

// What moves is side.selectedCrad, not the slot passed in, so a drag begun on a card too dear to
// select moves nothing.
void HR_CardPlayInput::SlotCardOnDrag(Platform::Node* /*slot*/, Platform::Vec2 /*delta*/) {
    HR_PlayerScript& side = Side();
    // When the match ends during a drag, the next drag event puts the card back and later ones
    // find nothing selected.
    if (MatchOver()) {
        if (side.selectedCrad != nullptr) {
            DeselectAll();
        }
        return;
    }
    HR_SlotScript* selected = side.selectedCrad;
    Platform::Vec2 screen;
    if (selected == nullptr || !DragTouchPosition(screen)) {
        return;
    }
    if (Platform::Node* face = selected->m_Card) {
        // A tween still running on the face would pull it away from the finger.
        if (auto* tween = face->GetComponent<Platform::TweenPosition>()) {
            tween->SetEnabled(false);
        }
        const Platform::Vec2 world = Platform::Camera::Main().ScreenToWorld(screen);
        // World x and y follow the finger while z is kept. Each event sets the position afresh
        // before the lift is added, so kDragLift does not build up over a long drag.
        face->SetWorldPosition({world.x, world.y, face->WorldPosition().z});
        Platform::Vec3 local = face->LocalPosition();
        local.y += kDragLift;
        face->SetLocalPosition(local);
        selected->SetDepth();
        face->SetLocalScale(kDragScale);
    }

    Platform::Node* hit = ReturnClickedObject();
    // All lights go off before the one under the finger goes on, so a lane the finger has left
    // does not stay lit.
    SwitchOffHighlights();
    if (IsOwnLaneTarget(hit)) {
        // IsOwnLaneTarget has already found this lane, so the pointer is not null.
        const HR_LaneScript* lane = side.LaneOfTarget(hit);
        // Lane ids count from 1 and the lights from 0: lane 1 uses light 0. An id with no matching
        // light is skipped.
        const int index = lane->iLaneId - 1;
        if (index >= 0 && index < static_cast<int>(side.listLaneHeightLight.size())) {
            if (Platform::Node* light = side.listLaneHeightLight[static_cast<std::size_t>(index)]) {
                light->SetActive(true);
                // FadeOutHighlights leaves a light at alpha 0, so activating the node would not be
                // enough to show it; the zero-length tween restores full alpha.
                Platform::TweenAlpha::Begin(*light, 0.0f, 1.0f);
            }
        }
    }
}

void HR_CardPlayInput::SlotCardOnDragEnd(Platform::Node* /*slot*/) {
    HR_PlayerScript& side = Side();
    if (MatchOver() || side.selectedCrad == nullptr) {
        return;
    }
    // Found before anything is deselected, because DeselectAll forgets the finger this lookup
    // relies on. With no touch left the result is nullptr and the drop counts as a miss.
    Platform::Node* hit = ReturnClickedObject();
    if (IsOwnLaneTarget(hit)) {
        // The tutorial hears of the drop before LaneOnTap issues or plays the card.
        if (side.isBlueTeam) {
            HR_PlayerTutorialScript::CardDroppedOnLane(side);
        }
        LaneOnTap(hit);
    } else {
        DeselectAll();
    }
    FadeOutHighlights();
}

Platform::Node* HR_CardPlayInput::ReturnClickedObject() {
    Platform::Vec2 screen;
    if (!DragTouchPosition(screen)) {
        return nullptr;
    }
    auto& input = Platform::Input::Instance();
    Platform::TouchCollider* hit = input.Raycast(screen);
    // The lifted card hangs over the finger; the ray looks past it at what lies beneath.
    const HR_SlotScript* selected = Side().selectedCrad;
    if (hit != nullptr && selected != nullptr && IsInSubtree(hit->GetNode(), selected->GetNode())) {
        std::vector<Platform::TouchCollider*> hidden;
        // Each pass disables the collider just hit, so the next ray reaches what is behind it. The
        // subtree is the whole slot's, not just the card face's, and the cap of 8 bounds the loop.
        while (hit != nullptr && IsInSubtree(hit->GetNode(), selected->GetNode()) && hidden.size() < 8) {
            hit->SetEnabled(false);
            hidden.push_back(hit);
            hit = input.Raycast(screen);
        }
        // Without this the slot would stop taking touches after the first hit test.
        for (Platform::TouchCollider* c : hidden) {
            c->SetEnabled(true);
        }
    }
    return hit != nullptr ? hit->GetNode() : nullptr;
}

bool HR_CardPlayInput::IsOwnLaneTarget(const Platform::Node* node) const {
    if (node == nullptr) {
        return false;
    }
    // The name prefix tells the two sides' targets apart, and the lane lookup below rejects a node
    // that has the right name but lies in no lane.
    const std::string_view prefix = Side().isBlueTeam ? "MyCollider-" : "OppCollider-";
    if (!std::string_view(node->Name()).starts_with(prefix)) {
        return false;
    }
    return Side().LaneOfTarget(const_cast<Platform::Node*>(node)) != nullptr;
}

void HR_CardPlayInput::SwitchOffHighlights() {
    for (Platform::Node* light : Side().listLaneHeightLight) {
        if (light != nullptr) {
            light->SetActive(false);
        }
    }
}

void HR_CardPlayInput::FadeOutHighlights() {
    for (Platform::Node* light : Side().listLaneHeightLight) {
        // Lights that are not showing are skipped. A faded light stays active at alpha 0 until
        // SwitchOffHighlights runs on a later drag.
        if (light != nullptr && light->ActiveInHierarchy()) {
            Platform::TweenAlpha::Begin(*light, kHighlightFade, 0.0f);
        }
    }
}

// ---- choosing a lane ---------------------------------------------------------------------------

void HR_CardPlayInput::LaneOnTap(Platform::Node* target) {
    HR_PlayerScript& side = Side();
    // While the match waits for a tap, lane taps of the red side are dropped; the blue side's
    // still pass.
    if ((WaitingForTap() && !side.isBlueTeam) || MatchOver()) {
        return;
    }
    HR_LaneScript* lane = side.LaneOfTarget(target);
    if (lane == nullptr) {
        Platform::Log::Error("LaneOnTap found no lane for '{}'",
                             target != nullptr ? target->Name() : "nothing");
        return;
    }
    HR_SlotScript* selected = side.selectedCrad;
    // A lane tapped with no card lifted is just remembered; nothing is issued.
    if (selected == nullptr) {
        side.selectedLane = lane;
        return;
    }
    // The play becomes a command, applied at the start of the next tick; the card stays lifted
    // until then. Outside a match scene (parts under test) it is played at once.
    if (HR_MatchCommands* commands = HR_MatchCommands::Instance()) {
        commands->Issue(side, *selected, *lane);
        return;
    }
    PlayOnLane(*selected, *lane);
}

// Asks about the given slot rather than selectedCrad, so it also serves a play whose card nobody
// has lifted on this side.
bool HR_CardPlayInput::CanPlay(const HR_SlotScript& slot) const {
    return CardTapsAllowed(slot) && Side().CanAfford(slot);
}

// Tests the start place alone; match state and price belong to CanPlay and the tap handlers.
void HR_CardPlayInput::PlayOnLane(HR_SlotScript& slot, HR_LaneScript& lane) {
    HR_PlayerScript& side = Side();
    // A command is applied later than the tap, when the selection may have changed. Setting it
    // again makes the closing DeselectAll reset this slot's depth.
    side.selectedCrad = &slot;
    // The order matters: a power card skips IsStartPlaceEmpty altogether, and with it the feedback
    // that the test gives on a full start place.
    const bool accepted = IsPowerCard(slot) || lane.IsStartPlaceEmpty(side.isBlueTeam, true);
    if (!accepted) {
        DeselectAll();
        return;
    }
    side.selectedLane = &lane;
    if (side.isBlueTeam) {
        OnBluePlacement();
    }
    slot.SetSelected(false);
    side.PlaceCardOnLane(&slot, &lane);
    DeselectAll();
}

// ---- the tutorial's hints around the local player's cards --------------------------------------

void HR_CardPlayInput::OnBlueSelected() {
    HR_PlayerScript& side = Side();
    // Acts on the change to 2 alone, so selecting another card does not hide the finger again.
    // OnBluePlacement moves the index to 3, which lets the next selection act once more.
    if (side.iFingerAnimIndex != 2) {
        side.iFingerAnimIndex = 2;
        if (side.m_FingerEffefct != nullptr) {
            side.m_FingerEffefct->SetActive(false);
        }
    }
}

void HR_CardPlayInput::OnBluePlacement() {
    HR_PlayerScript& side = Side();
    side.iFingerAnimIndex = 3;
    if (side.m_FingerEffefct != nullptr) {
        side.m_FingerEffefct->SetActive(false);
    }
    if (HR_InGameManager* manager = HR_InGameManager::Instance()) {
        manager->HideOppHealthOuterBg();
    }
    HR_PlayerTutorialScript::CardAccepted(side);
}

}  // namespace HornRush
