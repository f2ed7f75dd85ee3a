#include "game/shell/screens/HR_PauseScreenScript.h"

#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/AudioSwitches.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

void HR_PauseScreenScript::Awake() {
    if (m_ResumeButton != nullptr) {
        m_ResumeButton->OnTap.Add([this] { ResumeButtonOnTap(true); });
    }
    if (m_MainMenuButton != nullptr) {
        m_MainMenuButton->OnTap.Add([this] { MainMenuButtonOnTap(); });
    }
    if (m_SoundFXButton != nullptr) {
        m_SoundFXButton->OnTap.Add([this] { SoundFXButtonOnTap(); });
    }
    if (m_MusicButton != nullptr) {
        m_MusicButton->OnTap.Add([this] { MusicButtonOnTap(); });
    }
}

void HR_PauseScreenScript::OnEnable() {
    AudioSwitches::ShowStates(lbl_Sound, lbl_Music);
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

void HR_PauseScreenScript::ResumeButtonOnTap(bool withSound) {
    if (withSound) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    Platform::Time::SetTimeScale(1.0f);
    GetNode()->SetActive(false);
}

void HR_PauseScreenScript::MainMenuButtonOnTap() {
    PlayerProfile::round_result = "abandoned";
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Platform::Time::SetTimeScale(1.0f);
    GetWorld().LoadScene("HR_MainMenu");
}

void HR_PauseScreenScript::SoundFXButtonOnTap() {
    AudioSwitches::ToggleSoundFX(lbl_Sound);
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

void HR_PauseScreenScript::MusicButtonOnTap() {
    AudioSwitches::ToggleMusic(lbl_Music);
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

}  // namespace HornRush
