/*
 * Adds the match overlays to a scene and connects them to its controller. Register hooks Attach
 * into the scene build once; Attach then makes one root node, builds the screens under it and
 * fills a MatchScreenSet, which must have its references before RegisterWith reads them.
 */
#include "game/shell/screens/MatchScreens.h"

#include "game/battle/HR_InGameManager.h"
#include "game/battle/InGameScene.h"
#include "game/shell/screens/AvatarNickNameScript.h"
#include "game/shell/screens/HR_FTUEPopupScript.h"
#include "game/shell/screens/HR_GameOverScript.h"
#include "game/shell/screens/HR_LeaveMatchPrompt.h"
#include "game/shell/screens/HR_PauseScreenScript.h"
#include "game/shell/screens/HR_UnlockCard.h"
#include "game/shell/screens/HR_VsScreen.h"
#include "game/shell/screens/MatchScreenBuilders.h"
#include "game/shell/screens/MatchScreenSet.h"
#include "game/shell/screens/MenuScreenBuilders.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace HornRush {

namespace {

constexpr const char* kRootName = "MatchScreens";
// Above the battle and its interface.
constexpr int kOverlayDepth = 1000;

}  // namespace

void MatchScreens::Attach(Platform::World& world, HR_InGameManager* manager) {
    // The root's name is the mark of an earlier run. A scene first attached without a controller
    // therefore stays unwired, even if a later call brings one.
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
    HR_LeaveMatchPrompt* leave = MatchScreenBuilders::LeavePrompt(*root);
    AvatarNickNameScript* picker = MenuScreenBuilders::Picker(*root, nullptr);
    // Replaces the depth of 300 that the picker's builder sets.
    picker->GetNode()->SetDepth(750);
    MatchScreenBuilders::FtuePopup(*root);
    // Both result screens share the one picker and the one card pop-up made above.
    for (HR_GameOverScript* screen : {result, tutorialResult}) {
        screen->avatarNickNameScript = picker;
        screen->unlockCard = unlock;
    }

    if (manager == nullptr) {
        Platform::Log::Warn("The match scene has no match controller; its screens are not wired");
        return;
    }
    auto* screens = root->AddComponent<MatchScreenSet>();
    screens->vs = vs;
    screens->result = result;
    screens->tutorialResult = tutorialResult;
    screens->unlock = unlock;
    screens->picker = picker;
    screens->pause = pause;
    screens->leave = leave;
    screens->RegisterWith(*manager);
}

void MatchScreens::Register() {
    // Without the flag each further call would add another extension, and every scene build would
    // run Attach again, only to stop at the root's name. The extension gets its controller by
    // reference, so the branch for a missing one serves direct callers of Attach.
    static bool registered = false;
    if (!registered) {
        registered = true;
        InGameScene::AddExtension(
            [](Platform::World& world, HR_InGameManager& manager) { Attach(world, &manager); });
    }
}

}  // namespace HornRush
