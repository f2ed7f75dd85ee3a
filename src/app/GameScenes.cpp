#include "app/GameScenes.h"

#include "game/battle/InGameScene.h"
#include "game/shell/SplashScene.h"
#include "platform/showcase/EngineShowcase.h"

namespace HornRush::App {

void GameScenes::RegisterAll() {
    SplashScene::Register();
    InGameScene::Register();
    Platform::EngineShowcase::Register();
}

}  // namespace HornRush::App
