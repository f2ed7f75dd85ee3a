/*
 * Shows and flips the sound and music switches, whose state lives in PlayerProfile alone. The
 * toggles invert the stored value and then read it back for the label, so the text matches what
 * was saved. Labels may be null, in which case the switch still changes.
 */
#include "game/shell/screens/AudioSwitches.h"

#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/ui/Label.h"

namespace HornRush {

void AudioSwitches::ShowStates(Platform::Label* lbl_Sound, Platform::Label* lbl_Music) {
    if (lbl_Sound != nullptr) {
        lbl_Sound->SetText(OnOff(PlayerProfile::SoundFX()));
    }
    if (lbl_Music != nullptr) {
        lbl_Music->SetText(OnOff(PlayerProfile::Music()));
    }
}

void AudioSwitches::ShowIcons(Platform::Button* soundButton, Platform::Button* musicButton) {
    ScreenKit::SetIcon(soundButton, PlayerProfile::SoundFX() ? "Icon_Sound_On" : "Icon_Sound_Off");
    ScreenKit::SetIcon(musicButton, PlayerProfile::Music() ? "Icon_Music_On" : "Icon_Music_Off");
}

void AudioSwitches::ToggleSoundFX(Platform::Label* lbl_Sound) {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    PlayerProfile::SetSoundFX(!PlayerProfile::SoundFX());
    if (lbl_Sound != nullptr) {
        lbl_Sound->SetText(OnOff(PlayerProfile::SoundFX()));
    }
}

void AudioSwitches::ToggleMusic(Platform::Label* lbl_Music) {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    PlayerProfile::SetMusic(!PlayerProfile::Music());
    const bool on = PlayerProfile::Music();
    if (lbl_Music != nullptr) {
        lbl_Music->SetText(OnOff(on));
    }
    // A music change has to act on the tune at once, so the manager is told to start or stop it.
    // Without a manager the choice is still stored.
    if (MyGameManager* manager = MyGameManager::Instance()) {
        if (on) {
            manager->StartMenuMusic();
        } else {
            manager->StopMenuMusic();
        }
    }
}

}  // namespace HornRush
