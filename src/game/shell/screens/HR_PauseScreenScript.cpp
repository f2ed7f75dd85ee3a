/*
 * Handles the pause screen's buttons, of which the way to the main menu holds most of the logic.
 * Leaving depends on the state of the match: a live one asks first through the leave prompt, a
 * decided one is settled with its result and crowns, and any other counts as abandoned. The sound
 * and music switches go through AudioSwitches, which also supplies the states shown on opening.
 */
#include "game/shell/screens/HR_PauseScreenScript.h"

#include "framework/util/UtilMath.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_MatchScreens.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/AudioSwitches.h"
#include "game/shell/screens/HR_GameOverScript.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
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

// Runs each time the screen is shown, so the title and the switches follow the current match and
// settings and not those of the first opening.
void HR_PauseScreenScript::OnEnable() {
    if (lbl_Title != nullptr) {
        const HR_InGameManager* match = HR_InGameManager::Instance();
        lbl_Title->SetText(match != nullptr && match->InLiveMatch() ? "LIVE MATCH" : "PAUSED");
    }
    AudioSwitches::ShowStates(lbl_Sound, lbl_Music);
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

// Callers other than the button can pass false to resume without the tap sound.
void HR_PauseScreenScript::ResumeButtonOnTap(bool withSound) {
    if (withSound) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    Platform::Time::SetTimeScale(1.0f);
    GetNode()->SetActive(false);
}

void HR_PauseScreenScript::MainMenuButtonOnTap() {
    const HR_InGameManager* match = HR_InGameManager::Instance();
    if (match != nullptr && match->InLiveMatch() && match->Screens() != nullptr) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
        // Passing false means that leaving opens the main menu and does not quit. Nothing is
        // stored here, as the player may still choose to stay.
        match->Screens()->ShowLeavePrompt(false);
        return;
    }
    if (match != nullptr && match->OutcomeDecided()) {
        // Decided already, only its banners were showing: the match counts as played out, with
        // the result and crowns the result screen would have stored (it never starts now).
        // This device's player's: red's in a live match from red's side.
        const bool red = HR_GameOverScript::PlayingRed();
        // DecidedBlueLose speaks of blue, so the comparison turns it round for a red player. If
        // blue lost, blue's device stores "lost" and red's stores "won".
        PlayerProfile::round_result = match->DecidedBlueLose() != red ? "lost" : "won";
        PlayerProfile::Setlast_round_result(PlayerProfile::round_result);
        // Crowns come from the damage done, so the health that counts is the opponent's: blue's
        // side when this device plays red, otherwise red's.
        const HR_PlayerScript* other = red ? match->PlayerScript : match->OpponentScript;
        // An opponent left at 0.25 health gives 2 crowns. A missing opponent counts as full health
        // and gives none.
        const int crowns = HR_GameOverScript::CrownsFor(other != nullptr ? other->HealthValue() : 1.0f);
        if (crowns > 0 && !HR_GameOverScript::WatchingReplay()) {
            // The saturating sum stops at the largest value, so a very high crown count cannot
            // overflow.
            PlayerProfile::SetCrown(Orlo::Util::SaturatingAdd(PlayerProfile::Crown(), crowns));
        }
    } else {
        // Only the round's result is set here, with no crowns; the menu stores it as the last
        // result when it starts.
        PlayerProfile::round_result = "abandoned";
    }
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Platform::Time::SetTimeScale(1.0f);
    GetWorld().LoadScene("HR_MainMenu");
}

void HR_PauseScreenScript::SoundFXButtonOnTap() {
    AudioSwitches::ToggleSoundFX(lbl_Sound);
    // The icons are refreshed after the toggle so that they show the new state; the toggle itself
    // is given only the label.
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

void HR_PauseScreenScript::MusicButtonOnTap() {
    AudioSwitches::ToggleMusic(lbl_Music);
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

}  // namespace HornRush
