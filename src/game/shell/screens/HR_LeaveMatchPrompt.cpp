/*
 * Runs the question asked before a live match is left. Ask shows the node and remembers whether
 * leaving should also quit the program. While the prompt is up, Update hides it as soon as there
 * is no live match. A tap on leave ends the match through HR_InGameManager, then either quits or
 * loads the menu.
 */
#include "game/shell/screens/HR_LeaveMatchPrompt.h"

#include "game/battle/HR_InGameManager.h"
#include "game/shell/MyGameManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace HornRush {

void HR_LeaveMatchPrompt::Awake() {
    if (m_LeaveButton != nullptr) {
        m_LeaveButton->OnTap.Add([this] { LeaveButtonOnTap(); });
    }
    if (m_StayButton != nullptr) {
        m_StayButton->OnTap.Add([this] { StayButtonOnTap(true); });
    }
}

// With the prompt open after a window close, a later Ask(false) still quits on leaving. Once it
// has been hidden, the old flag no longer counts.
void HR_LeaveMatchPrompt::Ask(bool quitAfter) {
    // A window close asked while the prompt was open from the menu keeps that answer too.
    quitAfter_ = quitAfter || (GetNode()->ActiveSelf() && quitAfter_);
    // Must come after the flag is worked out, since that step reads whether the prompt was already
    // open.
    GetNode()->SetActive(true);
}

void HR_LeaveMatchPrompt::Update(float /*dt*/) {
    const HR_InGameManager* match = HR_InGameManager::Instance();
    if (match == nullptr || !match->InLiveMatch()) {
        GetNode()->SetActive(false);
    }
}

void HR_LeaveMatchPrompt::LeaveButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    HR_InGameManager* match = HR_InGameManager::Instance();
    // The outcome can be decided between the last Update and this tap. There is then nothing to
    // abandon, so the prompt only closes.
    if (match == nullptr || !match->InLiveMatch()) {
        GetNode()->SetActive(false);
        return;
    }
    match->LeaveLiveMatch();
    Platform::Time::SetTimeScale(1.0f);
    if (quitAfter_) {
        GetWorld().RequestQuit();
    } else {
        GetWorld().LoadScene("HR_MainMenu");
    }
}

void HR_LeaveMatchPrompt::StayButtonOnTap(bool withSound) {
    if (withSound) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    quitAfter_ = false;
    GetNode()->SetActive(false);
}

}  // namespace HornRush
