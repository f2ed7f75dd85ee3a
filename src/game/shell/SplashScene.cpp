/*
 * Lays out the splash screen in code: the game's initializer, a UI root with a scaled content
 * node, the picture and two labels, and last the script node. The script is given the picture's
 * node, which also carries the button, so the picture has to be built before it. Build runs for
 * each load through the builder that Register stores under the scene's name.
 */
#include "game/shell/SplashScene.h"

#include "game/shell/CoverHeight.h"
#include "game/shell/DesignWidthFit.h"
#include "game/shell/HR_SplashScript.h"
#include "game/shell/ShellTemplates.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

namespace {

using Platform::LabelDef;
using Platform::NodeDef;
using Platform::SpriteDef;

// Portrait 9:16, since 800 * 16 / 9 is about 1422.
constexpr Platform::Vec2 kPictureSize{800.0f, 1422.0f};
}  // namespace

void SplashScene::Build(Platform::World& world) {
    ShellTemplates::AddInitializer(world);

    Platform::Node* root = world.CreateNode("UI Root");
    root->AddComponent<Platform::UIRoot>(1280.0f);
    root->AddComponent<DesignWidthFit>();
    // The picture carries the title plate the labels sit on: on a tall window all of it grows.
    Platform::Node* content = Make(NodeDef{.name = "Content", .parent = root});
    // Uses the same constant as the picture's sprite, so a change of picture size reaches both.
    content->AddComponent<CoverHeight>(kPictureSize.y);

    // Wider than the view: it fills any portrait window.
    Platform::Node* bg =
        Make(SpriteDef{.name = "m_Bg", .parent = content, .size = kPictureSize, .sprite = "splash_bg"})
            ->GetNode();
    bg->AddComponent<Platform::Button>();
    Make(LabelDef{.name = "lbl_Title",
                  .parent = content,
                  .pos = {0.0f, 362.0f, 0.0f},
                  .text = "HORN RUSH",
                  .fontSize = 86.0f,
                  .color = Platform::Color::FromHex(0xFFC83D),
                  .outline = 6.0f});
    Make(LabelDef{.name = "lbl_Tagline",
                  .parent = content,
                  .pos = {0.0f, 284.0f, 0.0f},
                  .text = "Push them back!",
                  .fontSize = 36.0f,
                  .outline = 4.0f});

    Platform::Node* script = world.CreateNode("Splash");
    // Needs bg from above, hence the script node comes after the UI tree.
    script->AddComponent<HR_SplashScript>()->m_Bg = bg;
}

void SplashScene::Register() {
    Platform::SceneRegistry::Register(kName, [](Platform::World& world) { Build(world); });
}

}  // namespace HornRush
