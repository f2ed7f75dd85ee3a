#include "game/shell/SplashScene.h"

#include "game/shell/HR_SplashScript.h"
#include "game/shell/ShellTemplates.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

void SplashScene::Build(Platform::World& world) {
    ShellTemplates::AddInitializer(world);

    Platform::Node* root = world.CreateNode("UI Root");
    root->AddComponent<Platform::UIRoot>(1280.0f);

    Platform::Node* bg = root->AddChild("m_Bg");
    auto* picture = bg->AddComponent<Platform::Sprite>("splash_bg");
    // Wide enough to fill any portrait window.
    picture->SetSize({800.0f, 1422.0f});
    bg->AddComponent<Platform::Button>();

    Platform::Node* title = root->AddChild("lbl_Title");
    title->SetLocalPosition({0.0f, 362.0f, 0.0f});
    auto* titleLabel = title->AddComponent<Platform::Label>("HORN RUSH", 86.0f);
    titleLabel->SetColor(Platform::Color::FromHex(0xFFC83D));
    titleLabel->SetOutline(6.0f);

    Platform::Node* tagline = root->AddChild("lbl_Tagline");
    tagline->SetLocalPosition({0.0f, 284.0f, 0.0f});
    auto* taglineLabel = tagline->AddComponent<Platform::Label>("Push them back!", 36.0f);
    taglineLabel->SetOutline(4.0f);

    Platform::Node* script = world.CreateNode("Splash");
    script->AddComponent<HR_SplashScript>()->m_Bg = bg;
}

void SplashScene::Register() {
    Platform::SceneRegistry::Register(kName, [](Platform::World& world) { Build(world); });
}

}  // namespace HornRush
