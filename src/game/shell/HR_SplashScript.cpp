#include "game/shell/HR_SplashScript.h"

#include "game/shell/MyGameManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace HornRush {

void HR_SplashScript::Start() {
    if (m_Bg != nullptr) {
        if (auto* button = m_Bg->GetComponent<Platform::Button>()) {
            button->OnTap.Add([this] { LoadMainMenu(); });
        }
    }
    MyGameManager::ActivateSocialApp();
    Invoke("LoadMainMenu", kSplashSeconds, [this] { LoadMainMenu(); });
}

void HR_SplashScript::LoadMainMenu() {
    // Whichever comes first, tap or timer, loads the menu; the other is dropped.
    CancelInvoke("LoadMainMenu");
    Platform::Time::SetTimeScale(1.0f);
    GetWorld().LoadScene(kMainMenuScene);
}

}  // namespace HornRush
