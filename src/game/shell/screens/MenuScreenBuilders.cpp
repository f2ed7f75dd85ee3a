#include "game/shell/screens/MenuScreenBuilders.h"

#include <string>

#include "game/shell/screens/AvatarNickNameItemScript.h"
#include "game/shell/screens/AvatarNickNameScript.h"
#include "game/shell/screens/HR_CardInfoScreen.h"
#include "game/shell/screens/HR_ExitScreen.h"
#include "game/shell/screens/HR_PlayerInfo.h"
#include "game/shell/screens/HR_RuleBullCard.h"
#include "game/shell/screens/HR_RuleSpellCard.h"
#include "game/shell/screens/HR_RulesScript.h"
#include "game/shell/screens/HR_SettingsScript.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/TextInput.h"

namespace HornRush {

namespace {

using Platform::Color;
using Platform::Node;
using Platform::Vec2;
using Platform::Vec3;

// A stat with its icon: the icon to the left of the number.
Platform::Label* AddStat(Node& parent, const std::string& name, const std::string& icon, Vec3 at,
                         float iconSize, float fontSize) {
    Node* group = ScreenKit::Group(parent, name + "Stat", at);
    ScreenKit::AddSprite(*group, name + "Icon", icon, {iconSize, iconSize}, {-iconSize * 0.55f, 0.0f, 0.0f});
    Platform::Label* label = ScreenKit::AddLabel(*group, name, "0", fontSize, {iconSize * 0.15f, 0.0f, 0.0f});
    label->SetAlignment(Platform::Label::Align::Left);
    return label;
}

// A small "+" or "-" button of the designer's stat editing.
Platform::Button* AddEditButton(Node& parent, const std::string& name, bool plus, Vec3 at) {
    return ScreenKit::AddButton(parent, name, plus ? "Green_Button" : "Red_Button", {54.0f, 40.0f}, at,
                                plus ? "+" : "-", 30.0f);
}

Platform::Button* AddCloseButton(Node& parent, const std::string& name, Vec3 at) {
    return ScreenKit::AddIconButton(parent, name, "Red_Button", "Icon_Close", {84.0f, 84.0f}, at, 46.0f);
}

void Hide(Node* node) {
    node->SetActive(false);
}

}  // namespace

HR_PlayerInfo* MenuScreenBuilders::PlayerInfo(Node& parent, Vec3 position) {
    Node* panel =
        ScreenKit::AddSprite(parent, "PlayerInfo", "Panel_Navy", {400.0f, 130.0f}, position)->GetNode();
    auto* info = panel->AddComponent<HR_PlayerInfo>();
    ScreenKit::AddSprite(*panel, "AvatarFrame", "hud_avatar_frame_blue", {112.0f, 112.0f},
                         {-136.0f, 0.0f, 0.0f});
    info->spr_PlayeriCon =
        ScreenKit::AddSprite(*panel, "spr_PlayeriCon", "UserIcon_1", {90.0f, 90.0f}, {-136.0f, 0.0f, 0.0f})
            ->GetNode();
    info->lbl_PayerName = ScreenKit::AddLabel(*panel, "lbl_PayerName", "", 34.0f, {-62.0f, 24.0f, 0.0f});
    info->lbl_PayerName->SetAlignment(Platform::Label::Align::Left);
    info->lbl_PayerName->SetMaxWidth(250.0f);
    ScreenKit::AddSprite(*panel, "CrownIcon", "Gold_Crown", {52.0f, 41.0f}, {-34.0f, -28.0f, 0.0f});
    info->lbl_CrownCount =
        ScreenKit::AddLabel(*panel, "lbl_CrownCount", "0", 36.0f, {0.0f, -28.0f, 0.0f}, ScreenKit::Gold());
    info->lbl_CrownCount->SetAlignment(Platform::Label::Align::Left);
    return info;
}

HR_SettingsScript* MenuScreenBuilders::Settings(Node& parent) {
    Node* screen = ScreenKit::Group(parent, "SettingsScreen");
    screen->SetDepth(100);
    auto* settings = screen->AddComponent<HR_SettingsScript>();
    ScreenKit::AddShade(*screen, "Shade");
    Node* panel = ScreenKit::AddPanel(*screen, "Panel", {600.0f, 860.0f}, {0.0f, -10.0f, 0.0f}, "SETTINGS");

    auto addSwitch = [&](const std::string& name, const std::string& title, const std::string& icon, float y,
                         Platform::Label*& state) {
        ScreenKit::AddLabel(*panel, name + "Title", title, 40.0f, {-120.0f, y, 0.0f})
            ->SetAlignment(Platform::Label::Align::Left);
        Platform::Button* button = ScreenKit::AddIconButton(*panel, name, "Blue_Button", icon,
                                                            {190.0f, 100.0f}, {150.0f, y, 0.0f}, 50.0f);
        button->GetNode()->FindChild("Icon")->SetLocalPosition({-42.0f, 3.0f, 0.0f});
        state = ScreenKit::AddLabel(*button->GetNode(), "State", "ON", 34.0f, {30.0f, 4.0f, 0.0f});
        ScreenKit::AddSprite(*panel, name + "Rule", "ui_screens_white", {500.0f, 3.0f},
                             {0.0f, y - 70.0f, 0.0f})
            ->SetColor(Color(1.0f, 1.0f, 1.0f, 0.12f));
        return button;
    };
    settings->m_SoundFXButton =
        addSwitch("btn_SettingsSoundFX", "SOUND", "Icon_Sound_On", 240.0f, settings->lbl_Sound);
    settings->m_MusicButton =
        addSwitch("btn_SettingsMusic", "MUSIC", "Icon_Music_On", 100.0f, settings->lbl_Music);
    ScreenKit::AddSprite(*panel, "SoundFXIconTitle", "Icon_Sound_On", {52.0f, 52.0f},
                         {-190.0f, 240.0f, 0.0f});
    ScreenKit::AddSprite(*panel, "MusicIconTitle", "Icon_Music_On", {52.0f, 52.0f}, {-190.0f, 100.0f, 0.0f});

    settings->m_RateUsButton = ScreenKit::AddButton(*panel, "btn_SettingsRateUs", "Gold_Button",
                                                    {420.0f, 104.0f}, {0.0f, -50.0f, 0.0f}, "RATE US", 40.0f);
    settings->m_MoreGameButton =
        ScreenKit::AddButton(*panel, "btn_SettingsMoreGames", "Blue_Button", {420.0f, 104.0f},
                             {0.0f, -170.0f, 0.0f}, "MORE GAMES", 40.0f);
    settings->m_ShareButton = ScreenKit::AddButton(*panel, "btn_SettingsShare", "Green_Button",
                                                   {420.0f, 104.0f}, {0.0f, -290.0f, 0.0f}, "SHARE", 40.0f);
    settings->lbl_Version = ScreenKit::AddLabel(*panel, "lbl_Version", "", 28.0f, {0.0f, -385.0f, 0.0f},
                                                Color(0.75f, 0.8f, 0.95f));
    settings->m_ClosedButton = AddCloseButton(*panel, "btn_SettingsClose", {262.0f, 392.0f, 0.0f});

    Node* notice =
        ScreenKit::AddSprite(*screen, "CopiedNotice", "Panel_Navy", {360.0f, 96.0f}, {0.0f, -520.0f, 0.0f})
            ->GetNode();
    notice->SetDepth(10);
    ScreenKit::AddLabel(*notice, "lbl_Copied", "Copied", 38.0f, {0.0f, 2.0f, 0.0f}, ScreenKit::Gold());
    Hide(notice);
    settings->m_CopiedNotice = notice;
    Hide(screen);
    return settings;
}

NodeTemplate MenuScreenBuilders::BullRuleRow() {
    return [](Platform::World&, Node* parent) -> Node* {
        Node* row = ScreenKit::AddSprite(*parent, "BullRow", "Panel_Navy", {620.0f, 140.0f})->GetNode();
        auto* script = row->AddComponent<HR_RuleBullCard>();
        ScreenKit::AddSprite(*row, "IconBack", "ui_screens_icon_disc", {124.0f, 124.0f},
                             {-236.0f, 0.0f, 0.0f});
        script->spr_Icon = ScreenKit::AddSprite(*row, "spr_Icon", "", {}, {-236.0f, 0.0f, 0.0f})->GetNode();
        struct Column {
            const char* name;
            const char* icon;
            float x;
        };
        // Evenly spaced, so a two-digit number keeps clear of the next column's icon.
        const Column columns[] = {{"lbl_Mana", "card_mana_leaf", -125.0f},
                                  {"lbl_Weight", "ui_screens_icon_weight", -8.0f},
                                  {"lbl_Damage", "card_damage_icon", 118.0f},
                                  {"lbl_Speed", "ui_screens_icon_speed", 238.0f}};
        Platform::Label** labels[] = {&script->lbl_Mana, &script->lbl_Weight, &script->lbl_Damage,
                                      &script->lbl_Speed};
        Platform::Button** inc[] = {&script->m_ManaIncButton, &script->m_WeightIncButton,
                                    &script->m_DamageIncButton, &script->m_SpeedIncButton};
        Platform::Button** dec[] = {&script->m_ManaDecButton, &script->m_WeightDecButton,
                                    &script->m_DamageDecButton, &script->m_SpeedDecButton};
        for (int i = 0; i < 4; ++i) {
            const Column& c = columns[i];
            *labels[i] = AddStat(*row, c.name, c.icon, {c.x, 0.0f, 0.0f}, 40.0f, 40.0f);
            const std::string stat = std::string(c.name).substr(4);
            *inc[i] = AddEditButton(*row, "btn_" + stat + "Inc", true, {c.x + 10.0f, 44.0f, 0.0f});
            *dec[i] = AddEditButton(*row, "btn_" + stat + "Dec", false, {c.x + 10.0f, -44.0f, 0.0f});
        }
        return row;
    };
}

NodeTemplate MenuScreenBuilders::SpellRuleRow() {
    return [](Platform::World&, Node* parent) -> Node* {
        Node* row = ScreenKit::AddSprite(*parent, "SpellRow", "Panel_Navy", {620.0f, 190.0f})->GetNode();
        auto* script = row->AddComponent<HR_RuleSpellCard>();
        ScreenKit::AddSprite(*row, "IconBack", "ui_screens_icon_disc", {124.0f, 124.0f},
                             {-236.0f, 0.0f, 0.0f});
        script->spr_Icon = ScreenKit::AddSprite(*row, "spr_Icon", "", {}, {-236.0f, 0.0f, 0.0f})->GetNode();
        script->lbl_Mana = AddStat(*row, "lbl_Mana", "card_mana_leaf", {-130.0f, 0.0f, 0.0f}, 40.0f, 40.0f);
        script->lbl_Details = ScreenKit::AddLabel(*row, "lbl_Details", "", 28.0f, {-40.0f, 0.0f, 0.0f});
        script->lbl_Details->SetAlignment(Platform::Label::Align::Left);
        script->lbl_Details->SetMaxWidth(330.0f);
        script->m_ManaIncButton = AddEditButton(*row, "btn_ManaInc", true, {-120.0f, 60.0f, 0.0f});
        script->m_ManaDecButton = AddEditButton(*row, "btn_ManaDec", false, {-120.0f, -60.0f, 0.0f});
        return row;
    };
}

HR_RulesScript* MenuScreenBuilders::Rules(Node& parent) {
    Node* screen = ScreenKit::Group(parent, "RulesScreen");
    screen->SetDepth(100);
    auto* rules = screen->AddComponent<HR_RulesScript>();
    ScreenKit::AddShade(*screen, "Shade", 0.7f);
    Node* panel = ScreenKit::AddPanel(*screen, "Panel", {680.0f, 1180.0f}, {0.0f, -20.0f, 0.0f}, "RULES");

    rules->m_BullsButton = ScreenKit::AddButton(*panel, "btn_RulesBulls", "Blue_Button", {250.0f, 96.0f},
                                                {-140.0f, 440.0f, 0.0f}, "BULLS", 40.0f);
    rules->m_SpellsButton = ScreenKit::AddButton(*panel, "btn_RulesSpells", "Red_Button", {250.0f, 96.0f},
                                                 {140.0f, 440.0f, 0.0f}, "SPELLS", 40.0f);
    rules->m_Bull_Arrow = ScreenKit::AddSprite(*panel, "m_Bull_Arrow", "ui_screens_tab_arrow", {44.0f, 26.0f},
                                               {-140.0f, 380.0f, 0.0f})
                              ->GetNode();
    rules->m_Spell_Arrow = ScreenKit::AddSprite(*panel, "m_Spell_Arrow", "ui_screens_tab_arrow",
                                                {44.0f, 26.0f}, {140.0f, 380.0f, 0.0f})
                               ->GetNode();

    // Column headers: what each number of a row means.
    rules->m_Bull_Header = ScreenKit::Group(*panel, "m_Bull_Header", {0.0f, 340.0f, 0.0f});
    struct Head {
        const char* text;
        float x;
    };
    for (const Head& h :
         {Head{"MANA", -118.0f}, Head{"WEIGHT", -1.0f}, Head{"DAMAGE", 125.0f}, Head{"SPEED", 245.0f}}) {
        ScreenKit::AddLabel(*rules->m_Bull_Header, std::string("Head") + h.text, h.text, 22.0f,
                            {h.x, 0.0f, 0.0f}, Color(0.75f, 0.82f, 1.0f));
    }
    rules->m_Spell_Header = ScreenKit::Group(*panel, "m_Spell_Header", {0.0f, 340.0f, 0.0f});
    ScreenKit::AddLabel(*rules->m_Spell_Header, "HeadMana", "MANA", 22.0f, {-120.0f, 0.0f, 0.0f},
                        Color(0.75f, 0.82f, 1.0f));
    ScreenKit::AddLabel(*rules->m_Spell_Header, "HeadEffect", "EFFECT", 22.0f, {120.0f, 0.0f, 0.0f},
                        Color(0.75f, 0.82f, 1.0f));

    auto addList = [&](const std::string& name, Platform::Table*& table) {
        Node* view = ScreenKit::Group(*panel, name + "_scrollView", {0.0f, 0.0f, 0.0f});
        Node* list = ScreenKit::Group(*view, name + "_table", {-310.0f, 310.0f, 0.0f});
        table = list->AddComponent<Platform::Table>();
        table->columns = 1;
        table->padding = {0.0f, 10.0f};
        return view;
    };
    rules->bull_scrollView = addList("bull", rules->bull_table);
    rules->spell_scrollView = addList("spell", rules->spell_table);
    rules->bull_pfb_RuleCard = BullRuleRow();
    rules->spell_pfb_RuleCard = SpellRuleRow();
    Hide(rules->m_Spell_Arrow);
    Hide(rules->m_Spell_Header);
    Hide(rules->spell_scrollView);

    rules->m_BackButton = ScreenKit::AddIconButton(*panel, "btn_RulesBack", "Blue_Button", "Icon_Back",
                                                   {200.0f, 100.0f}, {0.0f, -520.0f, 0.0f}, 54.0f);
    Hide(screen);
    return rules;
}

namespace {

// The card panel's nodes, handed to whichever details script shows them.
template <typename Fields>
Node* BuildCardPanel(Node& parent, const std::string& name, Vec3 position, Fields& info) {
    Node* panel =
        ScreenKit::AddSprite(parent, name, "Panel_Navy_Gold", {520.0f, 660.0f}, position)->GetNode();
    ScreenKit::AddSprite(*panel, "Stage", "ui_screens_card_stage", {440.0f, 330.0f}, {0.0f, 120.0f, 0.0f});
    info.spr_BullFullIcon =
        ScreenKit::AddSprite(*panel, "spr_BullFullIcon", "", {}, {0.0f, 120.0f, 0.0f})->GetNode();
    info.spr_BullIcon =
        ScreenKit::AddSprite(*panel, "spr_BullIcon", "", {96.0f, 120.0f}, {-180.0f, 250.0f, 0.0f})->GetNode();
    struct Slot {
        const char* name;
        const char* icon;
        const char* title;
        float x, y;
    };
    const Slot slots[] = {{"lbl_Mana", "card_mana_leaf", "MANA", -120.0f, -120.0f},
                          {"lbl_Weight", "ui_screens_icon_weight", "WEIGHT", 120.0f, -120.0f},
                          {"lbl_Damage", "card_damage_icon", "DAMAGE", -120.0f, -240.0f},
                          {"lbl_Speed", "ui_screens_icon_speed", "SPEED", 120.0f, -240.0f}};
    Platform::Label** labels[] = {&info.lbl_Mana, &info.lbl_Weight, &info.lbl_Damage, &info.lbl_Speed};
    for (int i = 0; i < 4; ++i) {
        const Slot& slot = slots[i];
        ScreenKit::AddSprite(*panel, std::string(slot.name) + "Back", "ui_screens_stat_plate",
                             {210.0f, 100.0f}, {slot.x, slot.y, 0.0f});
        ScreenKit::AddLabel(*panel, std::string(slot.name) + "Title", slot.title, 20.0f,
                            {slot.x, slot.y + 32.0f, 0.0f}, Color(0.75f, 0.82f, 1.0f));
        *labels[i] =
            AddStat(*panel, slot.name, slot.icon, {slot.x + 6.0f, slot.y - 10.0f, 0.0f}, 46.0f, 46.0f);
    }
    return panel;
}

}  // namespace

HR_CardInfoScreen* MenuScreenBuilders::CardInfoPanel(Node& parent, Vec3 position) {
    struct Fields {
        Node* spr_BullIcon = nullptr;
        Node* spr_BullFullIcon = nullptr;
        Platform::Label* lbl_Mana = nullptr;
        Platform::Label* lbl_Weight = nullptr;
        Platform::Label* lbl_Damage = nullptr;
        Platform::Label* lbl_Speed = nullptr;
    } fields;
    Node* panel = BuildCardPanel(parent, "CardPanel", position, fields);
    auto* info = panel->AddComponent<HR_CardInfoScreen>();
    info->spr_BullIcon = fields.spr_BullIcon;
    info->spr_BullFullIcon = fields.spr_BullFullIcon;
    info->lbl_Mana = fields.lbl_Mana;
    info->lbl_Weight = fields.lbl_Weight;
    info->lbl_Damage = fields.lbl_Damage;
    info->lbl_Speed = fields.lbl_Speed;
    return info;
}

HR_CardInfoScreen* MenuScreenBuilders::CardInfoPopup(Node& parent) {
    Node* popup = ScreenKit::Group(parent, "CardInfoPopup");
    popup->SetDepth(200);
    // The script sits on the pop-up, so closing hides the shade too; the panel is what grows.
    auto* info = popup->AddComponent<HR_CardInfoScreen>();
    info->m_OverLayButton = ScreenKit::AddShade(*popup, "btn_CardInfoOverlay");
    info->m_Panel = BuildCardPanel(*popup, "CardInfoPanel", {}, *info);
    info->m_ClosedButton = AddCloseButton(*info->m_Panel, "btn_CardInfoClose", {222.0f, 292.0f, 0.0f});
    Hide(popup);
    return info;
}

HR_ExitScreen* MenuScreenBuilders::ExitPrompt(Node& parent) {
    Node* screen = ScreenKit::Group(parent, "ExitScreen");
    screen->SetDepth(400);
    auto* exit = screen->AddComponent<HR_ExitScreen>();
    ScreenKit::AddShade(*screen, "Shade");
    Node* panel = ScreenKit::AddPanel(*screen, "Panel", {580.0f, 420.0f}, {0.0f, 0.0f, 0.0f}, "LEAVING?");
    ScreenKit::AddLabel(*panel, "lbl_Question", "Do you want to leave\nthe game?", 38.0f,
                        {0.0f, 40.0f, 0.0f});
    exit->m_YesButton = ScreenKit::AddButton(*panel, "btn_ExitYes", "Red_Button", {220.0f, 100.0f},
                                             {-125.0f, -110.0f, 0.0f}, "YES", 42.0f);
    exit->m_NoButton = ScreenKit::AddButton(*panel, "btn_ExitNo", "Green_Button", {220.0f, 100.0f},
                                            {125.0f, -110.0f, 0.0f}, "NO", 42.0f);
    Hide(screen);
    return exit;
}

NodeTemplate MenuScreenBuilders::AvatarTile() {
    return [](Platform::World&, Node* parent) -> Node* {
        Node* tile = ScreenKit::Group(*parent, "AvatarTile");
        auto* item = tile->AddComponent<AvatarNickNameItemScript>();
        item->SelecteBg =
            ScreenKit::AddSprite(*tile, "SelecteBg", "ui_screens_tile_select", {244.0f, 244.0f})->GetNode();
        Platform::Sprite* back = ScreenKit::AddSprite(*tile, "m_Bg", "ui_screens_tile", {214.0f, 214.0f});
        item->m_Bg = back->GetNode()->AddComponent<Platform::Button>();
        item->m_AvatarIcon =
            ScreenKit::AddSprite(*tile, "m_AvatarIcon", "", {}, {0.0f, 2.0f, 0.0f})->GetNode();
        Hide(item->SelecteBg);
        return tile;
    };
}

AvatarNickNameScript* MenuScreenBuilders::Picker(Node& parent, Node* playerInfo) {
    Node* screen = ScreenKit::Group(parent, "AvatarNickNameScreen");
    screen->SetDepth(300);
    auto* picker = screen->AddComponent<AvatarNickNameScript>();
    ScreenKit::AddShade(*screen, "Shade", 0.75f);
    Node* panel =
        ScreenKit::AddPanel(*screen, "Panel", {660.0f, 1160.0f}, {0.0f, -20.0f, 0.0f}, "WHO ARE YOU?");

    // The preview at its own 300 units, shown at a size that leaves room for the grid.
    Node* preview = ScreenKit::Group(*panel, "Preview", {0.0f, 330.0f, 0.0f});
    preview->SetLocalScale(0.62f);
    ScreenKit::AddSprite(*preview, "PreviewRing", "ui_screens_tile_select", {380.0f, 380.0f});
    picker->spr_Player_iCon =
        ScreenKit::AddSprite(*preview, "spr_Player_iCon", "UserIcon_1", {300.0f, 300.0f})->GetNode();

    ScreenKit::AddLabel(*panel, "lbl_NameTitle", "YOUR NAME", 26.0f, {0.0f, 175.0f, 0.0f},
                        Color(0.75f, 0.82f, 1.0f));
    ScreenKit::AddSprite(*panel, "InputBack", "ui_screens_input", {500.0f, 96.0f}, {0.0f, 112.0f, 0.0f});
    Platform::Label* text =
        ScreenKit::AddLabel(*panel, "input_PlayerName", "", 40.0f, {0.0f, 112.0f, 0.0f}, ScreenKit::Navy());
    text->SetOutline(0.0f);
    text->SetMaxWidth(450.0f);
    auto* field = text->GetNode()->AddComponent<Platform::TouchCollider>(Vec2{500.0f, 96.0f});
    field->SetAutoResize(false);
    picker->m_PlayerInput = text->GetNode()->AddComponent<Platform::TextInput>();
    picker->m_PlayerInput->SetMaxLength(AvatarNickNameScript::kMaxNameCharacters);
    picker->m_PlayerInput->SetPlaceholder("Type a name");

    picker->lbl_Error =
        ScreenKit::AddLabel(*panel, "lbl_Error", "", 24.0f, {0.0f, 40.0f, 0.0f}, Color::FromHex(0xFF8A8D));
    Hide(picker->lbl_Error->GetNode());

    ScreenKit::AddLabel(*panel, "lbl_AvatarTitle", "PICK YOUR BULL", 26.0f, {0.0f, -5.0f, 0.0f},
                        Color(0.75f, 0.82f, 1.0f));
    Node* grid = ScreenKit::Group(*panel, "m_Grid", {0.0f, -180.0f, 0.0f});
    grid->SetLocalScale(0.56f);
    picker->m_Grid = grid->AddComponent<Platform::Grid>();
    picker->m_Grid->cellSize = {250.0f, 250.0f};
    picker->m_Grid->maxPerLine = 4;
    picker->m_Grid->centered = true;
    picker->prfb_AvatarItem = AvatarTile();

    picker->m_CloseButton = ScreenKit::AddButton(*panel, "btn_PickerConfirm", "Green_Button",
                                                 {340.0f, 112.0f}, {0.0f, -450.0f, 0.0f}, "OK", 48.0f);
    picker->m_PlayerInfo = playerInfo;
    Hide(screen);
    return picker;
}

}  // namespace HornRush
