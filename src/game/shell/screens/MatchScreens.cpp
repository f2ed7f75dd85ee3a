#include "game/shell/screens/MatchScreens.h"

#include <utility>

#include "game/battle/HR_InGameManager.h"
#include "game/battle/InGameScene.h"
#include "game/shell/screens/AvatarNickNameScript.h"
#include "game/shell/screens/HR_FTUEPopupScript.h"
#include "game/shell/screens/HR_GameOverScript.h"
#include "game/shell/screens/HR_PauseScreenScript.h"
#include "game/shell/screens/HR_UnlockCard.h"
#include "game/shell/screens/HR_VsScreen.h"
#include "game/shell/screens/MatchScreenBuilders.h"
#include "game/shell/screens/MenuScreenBuilders.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace HornRush {

namespace {

constexpr const char* kRootName = "MatchScreens";
// Above the battle and its interface.
constexpr int kOverlayDepth = 1000;

template <typename T>
std::function<void()> Call(T* target, void (T::*action)()) {
    Platform::Ref<T> ref = target;
    return [ref, action] {
        if (T* t = ref.Get()) {
            (t->*action)();
        }
    };
}

template <typename T>
std::function<void()> Call(T* target, void (T::*action)(bool), bool argument) {
    Platform::Ref<T> ref = target;
    return [ref, action, argument] {
        if (T* t = ref.Get()) {
            (t->*action)(argument);
        }
    };
}

}  // namespace

void MatchScreens::Attach(Platform::World& world, HR_InGameManager* manager) {
    if (world.Find(kRootName) != nullptr) {
        return;
    }
    Platform::Node* root = world.CreateNode(kRootName);
    root->SetDepth(kOverlayDepth);
    HR_VsScreen* vs = MatchScreenBuilders::Versus(*root);
    HR_GameOverScript* result = MatchScreenBuilders::Result(*root, false);
    HR_GameOverScript* tutorialResult = MatchScreenBuilders::Result(*root, true);
    HR_UnlockCard* unlock = MatchScreenBuilders::Unlock(*root);
    HR_PauseScreenScript* pause = MatchScreenBuilders::Pause(*root);
    AvatarNickNameScript* picker = MenuScreenBuilders::Picker(*root, nullptr);
    picker->GetNode()->SetDepth(750);
    MatchScreenBuilders::FtuePopup(*root);
    for (HR_GameOverScript* screen : {result, tutorialResult}) {
        screen->avatarNickNameScript = picker;
        screen->unlockCard = unlock;
    }

    if (manager == nullptr) {
        Platform::Log::Warn("The match scene has no match controller; its screens are not wired");
        return;
    }
    manager->vsScreen = vs->GetNode();
    manager->unlockCard = unlock->GetNode();
    manager->avatarNickNameScript = picker->GetNode();
    manager->gameOverScreen = result->GetNode();
    manager->tutorialGameOverScreen = tutorialResult->GetNode();
    manager->m_PauseScreen = pause->GetNode();

    manager->showVersusScreen = Call(vs, &HR_VsScreen::Present);
    Platform::Ref<HR_GameOverScript> normalRef = result;
    Platform::Ref<HR_GameOverScript> tutorialRef = tutorialResult;
    manager->showGameOverScreen = [normalRef, tutorialRef](bool isTutorialScreen, bool isBlueLose,
                                                           bool isDraw) {
        HR_GameOverScript* screen = isTutorialScreen ? tutorialRef.Get() : normalRef.Get();
        HR_InGameManager* controller = HR_InGameManager::Instance();
        if (screen != nullptr && controller != nullptr) {
            screen->Present(isBlueLose, controller->PlayerScript, controller->OpponentScript, isDraw);
        }
    };
    manager->vsScreenBack = Call(vs, &HR_VsScreen::BackButtonOnTap, false);
    manager->unlockCardBack = Call(unlock, &HR_UnlockCard::ClosedOnTap);
    manager->avatarPickerBack = Call(picker, &AvatarNickNameScript::CloseButtonOnTap);
    manager->gameOverScreenBack = Call(result, &HR_GameOverScript::MainMenuButtonOnTap, false);
    manager->tutorialGameOverScreenBack =
        Call(tutorialResult, &HR_GameOverScript::MainMenuButtonOnTap, false);
    manager->pauseScreenResume = Call(pause, &HR_PauseScreenScript::ResumeButtonOnTap, false);
}

void MatchScreens::Register() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        InGameScene::AddExtension(
            [](Platform::World& world, HR_InGameManager& manager) { Attach(world, &manager); });
    }
}

}  // namespace HornRush
