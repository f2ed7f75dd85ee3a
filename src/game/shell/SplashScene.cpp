#include "game/shell/SplashScene.h"

#include "game/shell/CoverHeight.h"
#include "game/shell/DesignWidthFit.h"
#include "game/shell/HR_SplashScript.h"
#include "game/shell/ShellTemplates.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

namespace {
constexpr Platform::Vec2 kPictureSize{800.0f, 1422.0f};
}  // namespace

void SplashScene::Build(Platform::World& world) {
    ShellTemplates::AddInitializer(world);

    Platform::Node* root = world.CreateNode("UI Root");
    root->AddComponent<Platform::UIRoot>(1280.0f);
    root->AddComponent<DesignWidthFit>();
    // The picture carries the title plate the labels sit on: on a tall window all of it grows.
    Platform::Node* content = root->AddChild("Content");
    content->AddComponent<CoverHeight>(kPictureSize.y);

    Platform::Node* bg = content->AddChild("m_Bg");
    auto* picture = bg->AddComponent<Platform::Sprite>("splash_bg");
    // Wider than the view: it fills any portrait window.
    picture->SetSize(kPictureSize);
    bg->AddComponent<Platform::Button>();

    Platform::Node* title = content->AddChild("lbl_Title");
    title->SetLocalPosition({0.0f, 362.0f, 0.0f});
    auto* titleLabel = title->AddComponent<Platform::Label>("HORN RUSH", 86.0f);
    titleLabel->SetColor(Platform::Color::FromHex(0xFFC83D));
    titleLabel->SetOutline(6.0f);

    Platform::Node* tagline = content->AddChild("lbl_Tagline");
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
