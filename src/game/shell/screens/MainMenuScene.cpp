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
#include "game/shell/screens/MenuScreenBuilders.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

namespace {

using Platform::Color;
using Platform::Node;

constexpr int kCards = 5;

}  // namespace

void MainMenuScene::Build(Platform::World& world) {
    ShellTemplates::AddInitializer(world);

    Node* root = world.CreateNode("UIRoot");
    root->AddComponent<Platform::UIRoot>();
    root->AddComponent<DesignWidthFit>();
    // Behind everything, wide enough for any window shape.
    ScreenKit::AddSprite(*root, "Backdrop", "ui_screens_white", {4000.0f, 4000.0f})
        ->SetColor(Color::FromHex(0x3B6E2A));
    // Past the picture's top and bottom edges (a window taller than 9:16) its sky and its shaded
    // ground go on.
    ScreenKit::AddSprite(*root, "SkyAbove", "ui_screens_white", {4000.0f, 2000.0f}, {0.0f, 1640.0f, 0.0f})
        ->SetColor(Color::FromHex(0x4AA3E8));
    ScreenKit::AddSprite(*root, "GroundBelow", "ui_screens_white", {4000.0f, 2000.0f}, {0.0f, -1640.0f, 0.0f})
        ->SetColor(Color::FromHex(0x213A23));
    ScreenKit::AddSprite(*root, "Background", "ui_screens_menu_bg", {720.0f, 1280.0f});

    Node* menu = ScreenKit::Group(*root, "MainMenu");
    auto* script = menu->AddComponent<HR_MainMenuScript>();

    // Top bar: the player, then rules and settings.
    HR_PlayerInfo* info = MenuScreenBuilders::PlayerInfo(*menu, {-140.0f, 560.0f, 0.0f});
    script->m_PlayerInfo = info->GetNode();
    script->m_RulesButton = ScreenKit::AddIconButton(*menu, "btn_Rules", "Blue_Button", "Icon_Info",
                                                     {104.0f, 104.0f}, {172.0f, 560.0f, 0.0f}, 60.0f);
    script->m_SettingsButton = ScreenKit::AddIconButton(*menu, "btn_Settings", "Blue_Button", "Icon_Settings",
                                                        {104.0f, 104.0f}, {292.0f, 560.0f, 0.0f}, 60.0f);
    script->m_HomeButton = ScreenKit::AddIconButton(*menu, "btn_Home", "Blue_Button", "Icon_Back",
                                                    {104.0f, 104.0f}, {-292.0f, 430.0f, 0.0f}, 60.0f)
                               ->GetNode();

    // Title and hero.
    ScreenKit::AddSprite(*menu, "TitleRibbon", "ui_screens_ribbon", {600.0f, 150.0f}, {0.0f, 360.0f, 0.0f});
    Platform::Label* title =
        ScreenKit::AddLabel(*menu, "lbl_Title", "HORN RUSH", 86.0f, {0.0f, 372.0f, 0.0f}, ScreenKit::Gold());
    title->SetOutline(7.0f);
    ScreenKit::AddSprite(*menu, "Hero", "ui_screens_menu_hero", {560.0f, 400.0f}, {0.0f, 90.0f, 0.0f});

    // The cards the player owns.
    ScreenKit::AddLabel(*menu, "lbl_Cards", "YOUR BULLS", 30.0f, {0.0f, -135.0f, 0.0f},
                        Color(1.0f, 0.95f, 0.8f));
    Node* row = ScreenKit::Group(*menu, "CardRow", {0.0f, -240.0f, 0.0f});
    script->table = row->AddComponent<Platform::Grid>();
    script->table->cellSize = {132.0f, 170.0f};
    script->table->centered = true;
    for (int n = 1; n <= kCards; ++n) {
        Node* frame = ScreenKit::Group(*row, "CardFrame_" + std::to_string(n));
        ScreenKit::AddSprite(*frame, "Shadow", "ui_screens_card_shadow", {128.0f, 40.0f},
                             {0.0f, -78.0f, 0.0f});
        Platform::Sprite* picture = ScreenKit::AddSprite(*frame, "btn_CardImage_" + std::to_string(n),
                                                         "card_bull" + std::to_string(n), {120.0f, 150.0f});
        script->m_CardImae[static_cast<std::size_t>(n - 1)] =
            picture->GetNode()->AddComponent<Platform::Button>();
    }

    // The match buttons.
    script->m_PlayWithAIButton =
        ScreenKit::AddButton(*menu, "btn_PlayWithAI", "Blue_Button", {316.0f, 124.0f},
                             {-170.0f, -440.0f, 0.0f}, "VS COMPUTER", 36.0f);
    script->m_LocalMulButton = ScreenKit::AddButton(*menu, "btn_LocalMul", "Red_Button", {316.0f, 124.0f},
                                                    {170.0f, -440.0f, 0.0f}, "2 PLAYERS", 36.0f);
    script->m_LiveButton = ScreenKit::AddButton(*menu, "btn_Live", "Gold_Button", {316.0f, 124.0f},
                                                {0.0f, -570.0f, 0.0f}, "LIVE", 36.0f);
    script->m_LiveButton->GetNode()->SetActive(false);
    Node* training = ScreenKit::AddSprite(*menu, "m_TrainingFields", "ui_screens_training", {300.0f, 78.0f},
                                          {0.0f, -555.0f, 0.0f})
                         ->GetNode();
    ScreenKit::AddLabel(*training, "lbl_Training", "TRAINING FIELDS", 28.0f, {0.0f, 2.0f, 0.0f});
    script->m_TrainingFields = training;

    // Pop-ups, each above the menu.
    script->m_SettingsScreen = MenuScreenBuilders::Settings(*root)->GetNode();
    script->m_RulesScreen = MenuScreenBuilders::Rules(*root)->GetNode();
    script->m_CardInfoPopup = MenuScreenBuilders::CardInfoPopup(*root)->GetNode();
    script->m_AvatarNickNameScreen = MenuScreenBuilders::Picker(*root, info->GetNode())->GetNode();
    script->m_ExitScreen = MenuScreenBuilders::ExitPrompt(*root)->GetNode();
}

void MainMenuScene::Register() {
    Platform::SceneRegistry::Register(kName, &MainMenuScene::Build);
}

}  // namespace HornRush
