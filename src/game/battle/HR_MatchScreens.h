#pragma once

namespace HornRush {

// The screens around a match (versus, result, unlock, name picker, pause) as the match controller
// sees them. The screen layer implements it and registers it once with
// HR_InGameManager::SetScreens; the controller decides when each is shown and which one the back
// key goes to, so that order stays in one place.
class HR_MatchScreens {
public:
    virtual ~HR_MatchScreens() = default;

    // The versus sequence, which ends with HR_InGameManager::ToStartGame.
    virtual void ShowVersusScreen() = 0;
    // The result screen (the tutorial one after the first tutorial match).
    virtual void ShowGameOverScreen(bool isTutorialScreen, bool isBlueLose, bool isDraw) = 0;

    // What the back key does on each overlay while it is shown.
    virtual void VersusScreenBack() = 0;
    virtual void UnlockCardBack() = 0;
    virtual void AvatarPickerBack() = 0;
    virtual void GameOverScreenBack() = 0;
    virtual void TutorialGameOverScreenBack() = 0;
    virtual void PauseScreenResume() = 0;

    // A live match asks before it is left: the prompt that does, and what happens once the player
    // agrees (the program quits, or the main menu opens); the back key answers "stay".
    virtual void ShowLeavePrompt(bool quitAfter) = 0;
    virtual void LeavePromptBack() = 0;

protected:
    HR_MatchScreens() = default;
    HR_MatchScreens(const HR_MatchScreens&) = default;
    HR_MatchScreens& operator=(const HR_MatchScreens&) = default;
};

}  // namespace HornRush
