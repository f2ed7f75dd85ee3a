#pragma once

#include "game/battle/HR_MatchScreens.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace HornRush {

class AvatarNickNameScript;
class HR_GameOverScript;
class HR_InGameManager;
class HR_LeaveMatchPrompt;
class HR_PauseScreenScript;
class HR_UnlockCard;
class HR_VsScreen;

// The screens built around a match, registered with its controller as one. Lives on the screens'
// root node and unregisters itself when the root goes; a screen already gone is skipped.
class MatchScreenSet : public Platform::Component, public HR_MatchScreens {
public:
    Platform::Ref<HR_VsScreen> vs;
    Platform::Ref<HR_GameOverScript> result;
    Platform::Ref<HR_GameOverScript> tutorialResult;
    Platform::Ref<HR_UnlockCard> unlock;
    Platform::Ref<AvatarNickNameScript> picker;
    Platform::Ref<HR_PauseScreenScript> pause;
    Platform::Ref<HR_LeaveMatchPrompt> leave;

    // Registers this set with the controller (and points its overlay fields at the screens).
    void RegisterWith(HR_InGameManager& manager);

    void ShowVersusScreen() override;
    void ShowGameOverScreen(bool isTutorialScreen, bool isBlueLose, bool isDraw) override;
    void VersusScreenBack() override;
    void UnlockCardBack() override;
    void AvatarPickerBack() override;
    void GameOverScreenBack() override;
    void TutorialGameOverScreenBack() override;
    void PauseScreenResume() override;
    void ShowLeavePrompt(bool quitAfter) override;
    void LeavePromptBack() override;

protected:
    void OnDestroy() override;

private:
    Platform::Ref<HR_InGameManager> manager_;
};

}  // namespace HornRush
