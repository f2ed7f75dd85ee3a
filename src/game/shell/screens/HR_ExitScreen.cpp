/*
 * Wires the exit prompt's two buttons when it awakes: yes asks the world to quit, no only hides
 * the prompt, and both play the tap sound first.
 */
#include "game/shell/screens/HR_ExitScreen.h"

#include "game/shell/MyGameManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace HornRush {

void HR_ExitScreen::Awake() {
    if (m_YesButton != nullptr) {
        m_YesButton->OnTap.Add([this] { YesButtonOnTap(); });
    }
    if (m_NoButton != nullptr) {
        m_NoButton->OnTap.Add([this] { NoButtonOnTap(); });
    }
}

void HR_ExitScreen::YesButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    GetWorld().RequestQuit();
}

void HR_ExitScreen::NoButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    // Hidden, not destroyed, so the same prompt can be activated again.
    GetNode()->SetActive(false);
}

}  // namespace HornRush
