#include "app/GameScenes.h"

#include "game/battle/InGameScene.h"
#include "game/shell/SplashScene.h"
#include "game/shell/screens/ScreenScenes.h"
#include "platform/showcase/EngineShowcase.h"

namespace HornRush::App {

void GameScenes::RegisterAll() {
    SplashScene::Register();
    InGameScene::Register();
    // The main menu, and the versus, result, pause and picker overlays of every match scene.
    ScreenScenes::RegisterAll();
    Platform::EngineShowcase::Register();
}

}  // namespace HornRush::App
