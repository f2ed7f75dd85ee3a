/*
 * Animates a tutorial hint: a hand sprite and a card outline travel from a hand slot to a lane,
 * once or in a loop. Animate runs as a routine that calls Enter for the current state, waits as
 * long as the returned Transition says and goes on to its next state until that is negative. Along
 * the way the sprites change parent, from this object's node to the lane, so each round begins by
 * fetching them back. Starting a hint first stops the running routine, since both would drive the
 * same state and sprites.
 */
#include "game/battle/HR_DragDropHandScript.h"

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

using Platform::Vec3;

// These are local positions, so each fits only the parent its node has at that step: the hand
// object, the slot or the lane target.
constexpr Vec3 kHandInHandObject{60.0f, 55.0f, 0.0f};
constexpr Vec3 kOutlineInHandObject{1.0f, -10.0f, 0.0f};
constexpr Vec3 kHandObjectOnSlot{0.0f, 10.0f, 0.0f};
constexpr Vec3 kHandOnLane{45.0f, 120.0f, 0.0f};
constexpr Vec3 kOutlineOnLane{0.0f, 80.0f, 0.0f};
constexpr float kDroppedScale = 0.7f;
// On the lane the sprites hang in the field, under the bands and the interface; this lifts them
// above all of it, as they were while they hung on the hand object.
constexpr int kDepthOnLane = 90;

void Show(Platform::Node* node, bool show) {
    if (node != nullptr) {
        node->SetActive(show);
    }
}

void SetSprite(Platform::Node* node, const char* name) {
    if (node == nullptr) {
        return;
    }
    if (auto* sprite = node->GetComponent<Platform::Sprite>()) {
        sprite->SetSpriteName(name);
        sprite->MakePixelPerfect();
    }
}

void Fade(Platform::Node* node, float duration, float opacity) {
    if (node != nullptr) {
        Platform::TweenAlpha::Begin(*node, duration, opacity);
    }
}

void Move(Platform::Node* node, float duration, Vec3 to) {
    if (node != nullptr) {
        Platform::TweenPosition::Begin(*node, duration, to).curve = Platform::TweenCurve::EaseOut;
    }
}

}  // namespace

void HR_DragDropHandScript::Awake() {
    if (m_FingerTap != nullptr) {
        // Has to be read before a hint plays, because AttachToLane overwrites the sprites' depths.
        handDepth_ = m_FingerTap->Depth();
    }
    if (m_FingerTapCardSelectd != nullptr) {
        outlineDepth_ = m_FingerTapCardSelectd->Depth();
    }
}

void HR_DragDropHandScript::Update(float /*dt*/) {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager != nullptr && manager->isGameOver) {
        // The sprites may hang on the lane just now, so they are hidden with the hand object.
        StopDragDropAnim();
    }
}

Platform::Node* HR_DragDropHandScript::DropTarget() const {
    if (blueSide == nullptr || blueSide->listLanes.size() <= static_cast<std::size_t>(kDropLane)) {
        return nullptr;
    }
    return blueSide->listLanes[static_cast<std::size_t>(kDropLane)];
}

bool HR_DragDropHandScript::IsPlaying() const {
    return routine_ && IsRoutineRunning(routine_);
}

void HR_DragDropHandScript::StartDragDropAnim(bool isLoop, std::int32_t iLanePos) {
    PlayDragAndDropAnim(0.0f, isLoop, iLanePos);
}

void HR_DragDropHandScript::PlayDragAndDropAnim(float delay, bool isLoop, std::int32_t iLanePos) {
    if (routine_) {
        StopRoutine(routine_);
    }
    // A hint that is started is meant to be seen, and only a shown object runs its sequences.
    GetNode()->SetActive(true);
    delay_ = delay;
    isLoop_ = isLoop;
    iLanePos_ = iLanePos;
    // Only slotIndex_ is raised to 0 here; iLanePos_ keeps its -1, which Enter reads as the gentle
    // entry.
    slotIndex_ = iLanePos < 0 ? 0 : iLanePos;
    state_ = 0;
    routine_ = StartRoutine(Animate());
}

void HR_DragDropHandScript::StopDragDropAnim() {
    if (routine_) {
        StopRoutine(routine_);
        routine_ = {};
    }
    state_ = -1;
    Show(m_FingerTap, false);
    Show(m_FingerTapCardSelectd, false);
    Show(m_FingerTapEffect, false);
    GetNode()->SetActive(false);
}

Platform::Routine HR_DragDropHandScript::Animate() {
    while (state_ >= 0) {
        const Transition step = Enter(state_);
        // A wait of 0 still goes through the co_await; a negative one moves on in the same pass.
        // state_ changes only after the wait, so State() names the step being waited on.
        if (step.wait >= 0.0f) {
            co_await Platform::WaitForSeconds{step.wait};
        }
        state_ = step.next;
    }
    // Cleared here so that the next start has no finished routine to stop.
    routine_ = {};
}

void HR_DragDropHandScript::AttachToHandObject(Platform::Node* node, int depth) {
    if (node != nullptr) {
        node->SetParent(GetNode());
        node->SetDepth(depth);
    }
}

void HR_DragDropHandScript::AttachToLane(Platform::Node* node, int depth) {
    Platform::Node* lane = DropTarget();
    if (node != nullptr && lane != nullptr) {
        node->SetParent(lane, true);
        node->SetDepth(depth);
    }
}

// A gentle round lasts 0.2 + 0.2 + 0.3 + 0.7 + 0.6 = 2.0 seconds through states 1, 2, 4, 5 and 6,
// and a loop adds 1.0 in state 7. Other entries skip the 0.2 second fade-in and take 1.8. The
// delay of state 0 comes on top.
HR_DragDropHandScript::Transition HR_DragDropHandScript::Enter(int state) {
    const bool gentle = iLanePos_ == -1;
    switch (state) {
        case 0:
            return {delay_, 1};
        case 1:
            // Undoes what a previous round may have left behind: pressed sprites, the lane as
            // parent, the 0.7 scale and zero opacity. The nodes are hidden before they change
            // parent, so the jump back does not show.
            SetSprite(m_FingerTap, kHandOpen);
            SetSprite(m_FingerTapCardSelectd, kOutline);
            Show(m_FingerTap, false);
            Show(m_FingerTapCardSelectd, false);
            Show(m_FingerTapEffect, false);
            AttachToHandObject(m_FingerTap, handDepth_);
            AttachToHandObject(m_FingerTapCardSelectd, outlineDepth_);
            for (Platform::Node* node : {m_FingerTap, m_FingerTapCardSelectd}) {
                if (node != nullptr) {
                    node->SetLocalPosition(node == m_FingerTap ? kHandInHandObject : kOutlineInHandObject);
                    Platform::TweenAlpha::Begin(*node, 0.0f, 0.0f);
                    Platform::TweenScale::Begin(*node, 0.0f, Vec3::One());
                }
            }
            Show(m_FingerTap, true);
            Fade(m_FingerTap, gentle ? 0.2f : 0.0f, 1.0f);
            return gentle ? Transition{0.2f, 2} : Transition{-1.0f, 3};
        case 2:
        case 3: {
            // With no such slot the hand object stays where it is and the hint plays on from
            // there.
            HR_SlotScript* slot =
                blueSide != nullptr && static_cast<std::size_t>(slotIndex_) < blueSide->listSlots.size()
                    ? blueSide->listSlots[static_cast<std::size_t>(slotIndex_)]
                    : nullptr;
            if (slot != nullptr) {
                Platform::Node& hand = *GetNode();
                hand.SetParent(slot->GetNode());
                hand.SetLocalPosition(kHandObjectOnSlot);
                hand.SetLocalScale(1.0f);
            }
            Move(m_FingerTap, gentle ? 0.2f : 0.0f, kHandInHandObject);
            return {0.2f, 4};
        }
        case 4:
            SetSprite(m_FingerTap, kHandPressing);
            SetSprite(m_FingerTapCardSelectd, kOutlinePressed);
            Show(m_FingerTapCardSelectd, true);
            // The fade takes 0.4 seconds and the wait 0.3, so the outline is still brightening
            // when the drag begins.
            Fade(m_FingerTapCardSelectd, 0.4f, 1.0f);
            return {0.3f, 5};
        case 5:
            // The hand goes one depth above the outline, 91 over 90, so that it is drawn on top.
            AttachToLane(m_FingerTap, kDepthOnLane + 1);
            AttachToLane(m_FingerTapCardSelectd, kDepthOnLane);
            Move(m_FingerTap, 0.6f, kHandOnLane);
            Move(m_FingerTapCardSelectd, 0.6f, kOutlineOnLane);
            for (Platform::Node* node : {m_FingerTap, m_FingerTapCardSelectd}) {
                if (node != nullptr) {
                    Platform::TweenScale::Begin(*node, 0.6f,
                                                Vec3{kDroppedScale, kDroppedScale, kDroppedScale});
                }
            }
            return {0.7f, 6};
        case 6:
            Fade(m_FingerTap, 0.4f, 0.0f);
            return {0.6f, 7};
        case 7:
            Fade(m_FingerTapCardSelectd, 0.5f, 0.0f);
            // A single hint ends at once while the outline's fade still runs, and the hand object
            // stays active.
            return isLoop_ ? Transition{1.0f, 8} : Transition{-1.0f, -1};
        case 8:
            // Over again from the first slot, gently, as a fresh hint.
            delay_ = 0.0f;
            iLanePos_ = -1;
            slotIndex_ = 0;
            return {-1.0f, 0};
        default:
            return {-1.0f, -1};
    }
}

}  // namespace HornRush
