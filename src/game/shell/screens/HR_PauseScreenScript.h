#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Label;
}  // namespace Platform

namespace HornRush {

// The match's pause screen: the two audio switches, resume, and leaving the match for the main
// menu. The match controller opens it (time scale 0); it runs while the game is frozen. Over a
// live match nothing freezes, and the way to the main menu asks first.
class HR_PauseScreenScript : public Platform::Component {
public:
    Platform::Button* m_SoundFXButton = nullptr;
    Platform::Button* m_MusicButton = nullptr;
    Platform::Label* lbl_Sound = nullptr;
    Platform::Label* lbl_Music = nullptr;
    Platform::Button* m_ResumeButton = nullptr;
    Platform::Button* m_MainMenuButton = nullptr;
    Platform::Label* lbl_Title = nullptr;

    // withSound is false when the match controller resumes for the back key.
    void ResumeButtonOnTap(bool withSound);
    void MainMenuButtonOnTap();
    void SoundFXButtonOnTap();
    void MusicButtonOnTap();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace HornRush
