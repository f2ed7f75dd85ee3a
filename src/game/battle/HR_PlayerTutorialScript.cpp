#include "game/battle/HR_PlayerTutorialScript.h"

#include <algorithm>

#include "game/battle/HR_ComputerOpponent.h"
#include "game/battle/HR_DragDropHandScript.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_InGameTutorial.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/shell/PlayerProfile.h"
#include "platform/scene/Node.h"

namespace HornRush {

namespace {

bool FirstTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 0;
}

bool SecondTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 1;
}

bool HoldsPowerCard(const HR_SlotScript* slot) {
    if (slot == nullptr || !slot->card || !slot->card->IsPowerCard()) {
        return false;
    }
    // An emptied slot remembers its last card, but there is nothing in it to play.
    return slot->m_Card == nullptr || slot->m_Card->ActiveSelf();
}

bool HoldsReadyPowerCard(const HR_SlotScript* slot) {
    return HoldsPowerCard(slot) && slot->FillerAmount() <= 0.0f;
}

// Half the screen's design width less half the bubble's: the bubble never leaves the screen.
constexpr float kHintMaxX = 360.0f - 210.0f;

// The lesson's bubble sits above the hand and points down at the power card's slot.
void PlaceHintOver(Platform::Node& hint, const Platform::Node& slot) {
    const Platform::Node* parent = hint.Parent();
    const float slotX =
        parent != nullptr ? parent->InverseTransformPoint(slot.WorldPosition()).x : slot.WorldPosition().x;
    Platform::Vec3 at = hint.LocalPosition();
    at.x = std::clamp(slotX, -kHintMaxX, kHintMaxX);
    hint.SetLocalPosition(at);
}

}  // namespace

HR_PlayerTutorialScript* HR_PlayerTutorialScript::Of(const HR_PlayerScript& side) {
    return side.isBlueTeam ? side.GetComponent<HR_PlayerTutorialScript>() : nullptr;
}

void HR_PlayerTutorialScript::Awake() {
    RegisterInvokable(kPlayHandAnimAgain, [this] { PlayHandAnimAgain(); });
    lesson_ = SecondTutorialMatch() ? PowerLesson::Ahead : PowerLesson::Done;
}

// ---- the first lesson's returning hint -----------------------------------------------------------

void HR_PlayerTutorialScript::PlayHandAnimAgain() {
    CancelInvoke(kPlayHandAnimAgain);
    if (side != nullptr) {
        side->iFingerAnimIndex = 1;
    }
    if (hand != nullptr) {
        hand->StartDragDropAnim(true, -1);
    }
}

// ---- the second lesson's power card ----------------------------------------------------------------

void HR_PlayerTutorialScript::FindPowerCardSlotAndShowHandAnim(float delay) {
    if (search_) {
        StopRoutine(search_);
    }
    search_ = StartRoutine(PowerCardSearch(delay));
}

Platform::Routine HR_PlayerTutorialScript::PowerCardSearch(float delay) {
    co_await Platform::WaitForSeconds{delay};
    // Keyed on the lesson, not on the count of cards placed: a second card played before the first
    // search must not let the lesson slip by, with the battle never held and the lanes never freed.
    while (lesson_ == PowerLesson::Pending || lesson_ == PowerLesson::Waiting) {
        ++searches_;
        lesson_ = PowerLesson::Waiting;
        HR_InGameManager* manager = HR_InGameManager::Instance();
        if (manager != nullptr) {
            manager->isWaitingForTap = true;
            if (manager->m_PowerCard != nullptr) {
                manager->m_PowerCard->SetActive(true);
            }
        }
        if (side != nullptr && manager != nullptr && manager->m_PowerCard != nullptr) {
            for (const HR_SlotScript* slot : side->listSlots) {
                if (HoldsPowerCard(slot)) {
                    PlaceHintOver(*manager->m_PowerCard, *slot->GetNode());
                    break;
                }
            }
        }
        if (side != nullptr && hand != nullptr) {
            for (std::size_t i = 0; i < side->listSlots.size(); ++i) {
                if (HoldsReadyPowerCard(side->listSlots[i])) {
                    hand->StartDragDropAnim(false, static_cast<std::int32_t>(i));
                    break;
                }
            }
        }
        co_await Platform::WaitForSeconds{kPowerCardSearchSeconds};
    }
    search_ = {};
}

void HR_PlayerTutorialScript::EndPowerLesson() {
    lesson_ = PowerLesson::Done;
    HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    if (HR_InGameTutorial* tutorial = HR_InGameTutorial::Instance()) {
        tutorial->HideUnLockLaneAnim();
    }
    manager->isWaitingForTap = false;
    if (manager->m_PowerCard != nullptr) {
        manager->m_PowerCard->SetActive(false);
    }
    if (HR_PlayerScript* red = manager->OpponentScript) {
        red->isDeplayCard = true;
        HR_ComputerOpponent::StartTurns(*red, kComputerAfterPowerCard);
    }
}

// ---- what the side's card play tells the tutorial --------------------------------------------------

void HR_PlayerTutorialScript::CardDroppedOnLane(HR_PlayerScript& side) {
    HR_PlayerTutorialScript* tutorial = Of(side);
    if (tutorial != nullptr && tutorial->hand != nullptr) {
        tutorial->hand->StopDragDropAnim();
    }
}

void HR_PlayerTutorialScript::CardAccepted(HR_PlayerScript& side) {
    HR_PlayerTutorialScript* tutorial = Of(side);
    if (tutorial == nullptr) {
        return;
    }
    tutorial->CancelInvoke(kPlayHandAnimAgain);
    if (tutorial->hand != nullptr) {
        tutorial->hand->StopDragDropAnim();
    }
    if (FirstTutorialMatch()) {
        tutorial->Invoke(kPlayHandAnimAgain, kHandAgainSeconds);
    }
}

void HR_PlayerTutorialScript::CardPlaced(HR_PlayerScript& side, const HR_SlotScript& slot) {
    HR_PlayerTutorialScript* tutorial = Of(side);
    if (tutorial == nullptr) {
        return;
    }
    if (FirstTutorialMatch()) {
        if (HR_InGameTutorial* match = HR_InGameTutorial::Instance()) {
            match->HideUnLockLaneAnim();
        }
        return;
    }
    if (!SecondTutorialMatch()) {
        return;
    }
    const bool powerCard = slot.card && slot.card->IsPowerCard();
    if (powerCard && tutorial->lesson_ != PowerLesson::Done) {
        // Once: a second power card must not start a second round of computer turns.
        tutorial->EndPowerLesson();
    } else if (tutorial->lesson_ == PowerLesson::Ahead) {
        tutorial->lesson_ = PowerLesson::Pending;
        if (tutorial->hand != nullptr) {
            tutorial->hand->StopDragDropAnim();
        }
        tutorial->FindPowerCardSlotAndShowHandAnim(kPowerCardHintDelay);
    }
}

}  // namespace HornRush
