/*
 * Registers the main menu scene and builds its node tree when Build is called with a world. Build
 * makes the root first, then the menu node with HR_MainMenuScript on it, and passes that script to
 * the helpers whose widgets it needs, which store their pointers in it. The pop-ups come last, as
 * siblings of the menu under the root, and the avatar picker needs the player panel that the top
 * bar returned. The code only wires things up: what a tap does is left to the scripts.
 */
#include "game/shell/screens/MainMenuScene.h"

#include <string>

#include "game/shell/DesignWidthFit.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/screens/AvatarNickNameScript.h"
#include "game/shell/screens/HR_CardInfoScreen.h"
#include "game/shell/screens/HR_ExitScreen.h"
#include "game/shell/screens/HR_MainMenuScript.h"
#include "game/shell/screens/HR_PlayerInfo.h"
#include "game/shell/screens/HR_RulesScript.h"
#include "game/shell/screens/HR_SettingsScript.h"
#include "game/shell/screens/LivePanelBuilder.h"
#include "game/shell/screens/MenuScreenBuilders.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

namespace {

using Platform::ButtonDef;
using Platform::Color;
using Platform::LabelDef;
using Platform::Node;
using Platform::NodeDef;
using Platform::SpriteDef;

// Number of card frames in the row. The loop in BuildCardRow turns it into sprite names card_bull1
// to card_bull5 and into indexes 0 to 4 of m_CardImae, so raising it needs a picture for each new
// number and room in m_CardImae. Five cells of 132 take 660 of the 720 design width; a sixth in
// the same row would not fit.
constexpr int kCards = 5;

// Behind everything, wide enough for any window shape: the picture, and past its top and bottom edges
// (a window taller than 9:16) its sky and its shaded ground.
void BuildBackdrop(Node* root) {
    // Behind everything, wide enough for any window shape.
    Make(SpriteDef{
             .name = "Backdrop", .parent = root, .size = {4000.0f, 4000.0f}, .sprite = "ui_screens_white"})
        ->SetColor(Color::FromHex(0x3B6E2A));
    // Past the picture's top and bottom edges (a window taller than 9:16) its sky and its shaded
    // ground go on.
    Make(SpriteDef{.name = "SkyAbove",
                   .parent = root,
                   .pos = {0.0f, 1640.0f, 0.0f},
                   .size = {4000.0f, 2000.0f},
                   .sprite = "ui_screens_white"})
        ->SetColor(Color::FromHex(0x4AA3E8));
    // The half height of 1000 puts this piece's upper edge at -640, exactly the bottom of the 1280
    // high picture; the sky piece meets the top at 640 in the same way. Changing the picture's
    // height means moving both.
    Make(SpriteDef{.name = "GroundBelow",
                   .parent = root,
                   .pos = {0.0f, -1640.0f, 0.0f},
                   .size = {4000.0f, 2000.0f},
                   .sprite = "ui_screens_white"})
        ->SetColor(Color::FromHex(0x213A23));
    Make(SpriteDef{
        .name = "Background", .parent = root, .size = {720.0f, 1280.0f}, .sprite = "ui_screens_menu_bg"});
}

// The top bar: the player, then rules and settings.
HR_PlayerInfo* BuildTopBar(Node* menu, HR_MainMenuScript* script) {
    // Positions count from the middle of the 720 by 1280 design, so 560 is 80 below the top edge.
    HR_PlayerInfo* info = MenuScreenBuilders::PlayerInfo(*menu, {-140.0f, 560.0f, 0.0f});
    script->m_PlayerInfo = info->GetNode();
    script->m_RulesButton = ScreenKit::AddIconButton({.name = "btn_Rules",
                                                      .parent = menu,
                                                      .pos = {172.0f, 560.0f, 0.0f},
                                                      .size = {104.0f, 104.0f},
                                                      .sprite = "Blue_Button"},
                                                     "Icon_Info", 60.0f);
    // Spans x 240 to 344, which leaves 16 to the right edge at 360 and 16 to the rules button,
    // which ends at 224.
    script->m_SettingsButton = ScreenKit::AddIconButton({.name = "btn_Settings",
                                                         .parent = menu,
                                                         .pos = {292.0f, 560.0f, 0.0f},
                                                         .size = {104.0f, 104.0f},
                                                         .sprite = "Blue_Button"},
                                                        "Icon_Settings", 60.0f);
    // Unlike the two buttons above, this one is stored as its node, so code that needs the Button
    // has to fetch it from there.
    script->m_HomeButton = ScreenKit::AddIconButton({.name = "btn_Home",
                                                     .parent = menu,
                                                     .pos = {-292.0f, 430.0f, 0.0f},
                                                     .size = {104.0f, 104.0f},
                                                     .sprite = "Blue_Button"},
                                                    "Icon_Back", 60.0f)
                               ->GetNode();
    // Build needs the component again, to give its node to the avatar picker.
    return info;
}

// The title on its ribbon and the hero picture.
void BuildTitle(Node* menu) {
    Make(SpriteDef{.name = "TitleRibbon",
                   .parent = menu,
                   .pos = {0.0f, 360.0f, 0.0f},
                   .size = {600.0f, 150.0f},
                   .sprite = "ui_screens_ribbon"});
    Platform::Label* title = Make(LabelDef{.name = "lbl_Title",
                                           .parent = menu,
                                           .pos = {0.0f, 372.0f, 0.0f},
                                           .text = "HORN RUSH",
                                           .fontSize = 86.0f,
                                           .color = ScreenKit::Gold()});
    title->SetOutline(7.0f);
    Make(SpriteDef{.name = "Hero",
                   .parent = menu,
                   .pos = {0.0f, 90.0f, 0.0f},
                   .size = {560.0f, 400.0f},
                   .sprite = "ui_screens_menu_hero"});
}

// The cards the player owns.
void BuildCardRow(Node* menu, HR_MainMenuScript* script) {
    Make(LabelDef{.name = "lbl_Cards",
                  .parent = menu,
                  .pos = {0.0f, -135.0f, 0.0f},
                  .text = "YOUR BULLS",
                  .fontSize = 30.0f,
                  .color = Color(1.0f, 0.95f, 0.8f)});
    Node* row = Make(NodeDef{.name = "CardRow", .parent = menu, .pos = {0.0f, -240.0f, 0.0f}});
    script->table = row->AddComponent<Platform::Grid>();
    script->table->cellSize = {132.0f, 170.0f};
    script->table->centered = true;
    for (int n = 1; n <= kCards; ++n) {
        // The grid places the frames, its direct children; shadow and picture keep their offsets
        // inside the frame, so a card moves as one piece.
        Node* frame = Make(NodeDef{.name = "CardFrame_" + std::to_string(n), .parent = row});
        Make(SpriteDef{.name = "Shadow",
                       .parent = frame,
                       .pos = {0.0f, -78.0f, 0.0f},
                       .size = {128.0f, 40.0f},
                       .sprite = "ui_screens_card_shadow"});
        Platform::Sprite* picture = Make(SpriteDef{.name = "btn_CardImage_" + std::to_string(n),
                                                   .parent = frame,
                                                   .size = {120.0f, 150.0f},
                                                   .sprite = "card_bull" + std::to_string(n)});
        // Names count from 1 and m_CardImae from 0, so btn_CardImage_1 goes to slot 0. The Button
        // is added to the picture's own node, which makes the picture itself the thing to tap.
        script->m_CardImae[static_cast<std::size_t>(n - 1)] =
            picture->GetNode()->AddComponent<Platform::Button>();
    }
}

// The match buttons and the training-fields caption under them.
void BuildMatchButtons(Node* menu, HR_MainMenuScript* script) {
    script->m_PlayWithAIButton = Make(ButtonDef{.name = "btn_PlayWithAI",
                                                .parent = menu,
                                                .pos = {-170.0f, -440.0f, 0.0f},
                                                .size = {316.0f, 124.0f},
                                                .sprite = "Blue_Button",
                                                .caption = "VS COMPUTER",
                                                .fontSize = 36.0f});
    // At 316 wide and 170 off centre, each of the two buttons spans 12 to 328 on its side, leaving
    // 24 between them.
    script->m_LocalMulButton = Make(ButtonDef{.name = "btn_LocalMul",
                                              .parent = menu,
                                              .pos = {170.0f, -440.0f, 0.0f},
                                              .size = {316.0f, 124.0f},
                                              .sprite = "Red_Button",
                                              .caption = "2 PLAYERS",
                                              .fontSize = 36.0f});
    script->m_LiveButton = Make(ButtonDef{.name = "btn_Live",
                                          .parent = menu,
                                          .pos = {0.0f, -570.0f, 0.0f},
                                          .size = {316.0f, 124.0f},
                                          .sprite = "Gold_Button",
                                          .caption = "LIVE",
                                          .fontSize = 36.0f});
    // The button starts hidden and shares its place with the training caption made next: it spans
    // y -632 to -508, the caption -594 to -516. Code that shows this button has to hide
    // m_TrainingFields, or the two overlap.
    script->m_LiveButton->GetNode()->SetActive(false);
    Node* training = Make(SpriteDef{.name = "m_TrainingFields",
                                    .parent = menu,
                                    .pos = {0.0f, -555.0f, 0.0f},
                                    .size = {300.0f, 78.0f},
                                    .sprite = "ui_screens_training"})
                         ->GetNode();
    Make(LabelDef{.name = "lbl_Training",
                  .parent = training,
                  .pos = {0.0f, 2.0f, 0.0f},
                  .text = "TRAINING FIELDS",
                  .fontSize = 28.0f});
    script->m_TrainingFields = training;
}

}  // namespace

// Creates everything anew in the given world and looks for nothing already there, so a second call
// on the same world would add a second UIRoot.
void MainMenuScene::Build(Platform::World& world) {
    ShellTemplates::AddInitializer(world);

    Node* root = world.CreateNode("UIRoot");
    root->AddComponent<Platform::UIRoot>();
    root->AddComponent<DesignWidthFit>();
    BuildBackdrop(root);
    Node* menu = Make(NodeDef{.name = "MainMenu", .parent = root});
    // The script joins the menu before any widget exists, so it can't rely on its pointers until
    // Build has finished.
    auto* script = menu->AddComponent<HR_MainMenuScript>();
    HR_PlayerInfo* info = BuildTopBar(menu, script);
    BuildTitle(menu);
    BuildCardRow(menu, script);
    BuildMatchButtons(menu, script);

    // Pop-ups, each above the menu.
    script->m_SettingsScreen = MenuScreenBuilders::Settings(*root)->GetNode();
    script->m_RulesScreen = MenuScreenBuilders::Rules(*root)->GetNode();
    script->m_CardInfoPopup = MenuScreenBuilders::CardInfoPopup(*root)->GetNode();
    script->m_AvatarNickNameScreen = MenuScreenBuilders::Picker(*root, info->GetNode())->GetNode();
    script->m_ExitScreen = MenuScreenBuilders::ExitPrompt(*root)->GetNode();
    // The script keeps the live panel as its component, while the pop-ups above are kept as nodes;
    // the panel comes back already hidden.
    script->m_LivePanel = LivePanelBuilder::Build(*root);
}

// Has to run before the scene is opened by name. Build is static, so the registry needs only the
// function and no object.
void MainMenuScene::Register() {
    Platform::SceneRegistry::Register(kName, &MainMenuScene::Build);
}

}  // namespace HornRush
