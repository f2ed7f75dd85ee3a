/*
 * Registers the main menu scene first, then the match screens; it keeps no state.
 */
#include "game/shell/screens/ScreenScenes.h"

#include "game/shell/screens/MainMenuScene.h"
#include "game/shell/screens/MatchScreens.h"

namespace HornRush {

void ScreenScenes::RegisterAll() {
    MainMenuScene::Register();
    MatchScreens::Register();
}

}  // namespace HornRush
