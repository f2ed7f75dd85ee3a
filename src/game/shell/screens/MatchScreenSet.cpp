/*
 * Carries the match controller's show and back requests to the overlay screens. RegisterWith
 * copies the screens' nodes into the controller's fields once, so the references must be filled
 * before it runs; from then on a request goes through the reference of its screen, and a missing
 * screen turns it into a no-op. OnDestroy takes back both the registration and the copied fields.
 */
#include "game/shell/screens/MatchScreenSet.h"

#include "game/battle/HR_InGameManager.h"
#include "game/shell/screens/AvatarNickNameScript.h"
#include "game/shell/screens/HR_GameOverScript.h"
#include "game/shell/screens/HR_LeaveMatchPrompt.h"
#include "game/shell/screens/HR_PauseScreenScript.h"
#include "game/shell/screens/HR_UnlockCard.h"
#include "game/shell/screens/HR_VsScreen.h"

namespace HornRush {

namespace {

// A reference that is empty or whose screen is gone gives a null field in the controller instead
// of a call through a null pointer.
Platform::Node* NodeOf(const Platform::Component* screen) {
    return screen != nullptr ? screen->GetNode() : nullptr;
}

}  // namespace

void MatchScreenSet::RegisterWith(HR_InGameManager& manager) {
    manager_ = &manager;
    manager.vsScreen = NodeOf(vs.Get());
    manager.unlockCard = NodeOf(unlock.Get());
    manager.avatarNickNameScript = NodeOf(picker.Get());
    manager.gameOverScreen = NodeOf(result.Get());
    manager.tutorialGameOverScreen = NodeOf(tutorialResult.Get());
    manager.m_PauseScreen = NodeOf(pause.Get());
    manager.m_LeavePrompt = NodeOf(leave.Get());
    manager.SetScreens(this);
}

void MatchScreenSet::OnDestroy() {
    HR_InGameManager* manager = manager_.Get();
    // If another set has registered with the same controller since, its fields must survive this
    // one's end. Only the set still on record clears them.
    if (manager == nullptr || manager->Screens() != this) {
        return;
    }
    manager->SetScreens(nullptr);
    // The overlay fields named our screens' nodes, which go with us.
    for (Platform::Node** field :
         {&manager->vsScreen, &manager->unlockCard, &manager->avatarNickNameScript, &manager->gameOverScreen,
          &manager->tutorialGameOverScreen, &manager->m_PauseScreen, &manager->m_LeavePrompt}) {
        *field = nullptr;
    }
}

void MatchScreenSet::ShowVersusScreen() {
    if (HR_VsScreen* screen = vs.Get()) {
        screen->Present();
    }
}

void MatchScreenSet::ShowGameOverScreen(bool isTutorialScreen, bool isBlueLose, bool isDraw) {
    // The tutorial flag picks one screen, with no fallback to the other when the chosen one is
    // gone.
    HR_GameOverScript* screen = isTutorialScreen ? tutorialResult.Get() : result.Get();
    HR_InGameManager* manager = manager_.Get();
    // Both players are read from the controller at the moment of the call, so without a controller
    // nothing is shown even if the screen exists.
    if (screen != nullptr && manager != nullptr) {
        screen->Present(isBlueLose, manager->PlayerScript, manager->OpponentScript, isDraw);
    }
}

void MatchScreenSet::VersusScreenBack() {
    if (HR_VsScreen* screen = vs.Get()) {
        screen->BackButtonOnTap(false);
    }
}

void MatchScreenSet::UnlockCardBack() {
    if (HR_UnlockCard* screen = unlock.Get()) {
        screen->ClosedOnTap();
    }
}

void MatchScreenSet::AvatarPickerBack() {
    if (AvatarNickNameScript* screen = picker.Get()) {
        screen->CloseButtonOnTap();
    }
}

void MatchScreenSet::GameOverScreenBack() {
    if (HR_GameOverScript* screen = result.Get()) {
        screen->MainMenuButtonOnTap(false);
    }
}

void MatchScreenSet::TutorialGameOverScreenBack() {
    if (HR_GameOverScript* screen = tutorialResult.Get()) {
        screen->MainMenuButtonOnTap(false);
    }
}

void MatchScreenSet::PauseScreenResume() {
    if (HR_PauseScreenScript* screen = pause.Get()) {
        screen->ResumeButtonOnTap(false);
    }
}

void MatchScreenSet::ShowLeavePrompt(bool quitAfter) {
    if (HR_LeaveMatchPrompt* prompt = leave.Get()) {
        prompt->Ask(quitAfter);
    }
}

void MatchScreenSet::LeavePromptBack() {
    if (HR_LeaveMatchPrompt* prompt = leave.Get()) {
        prompt->StayButtonOnTap(false);
    }
}

}  // namespace HornRush
