/*
 * Builds the menu's screens in code: each builder makes a node tree, puts the screen's script on
 * it and stores the nodes, labels and buttons the script needs in its fields. The full screens and
 * the card pop-up are handed back hidden, while the player plate and the embedded card panel stay
 * visible. Positions are relative to the parent node, with y growing upwards. Rows and tiles that
 * repeat are returned as templates, functions that build a new copy under a given parent, so the
 * lists start empty here.
 */
#include "game/shell/screens/MenuScreenBuilders.h"

#include <array>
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
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/TextInput.h"

namespace HornRush {

namespace {

using Platform::ButtonDef;
using Platform::Color;
using Platform::LabelDef;
using Platform::Node;
using Platform::NodeDef;
using Platform::SpriteDef;
using Platform::Vec2;
using Platform::Vec3;

// The rules screen's bull columns (mana, weight, damage, speed): each number's icon sits just left
// of the column's x, its number right of it, and the header a little right of it. Spaced so the
// widest number of a column (two digits) keeps clear of the next column's icon.
constexpr std::array<float, 4> kRuleColumnX = {-128.0f, -18.0f, 112.0f, 240.0f};
constexpr float kRuleHeadOffset = 7.0f;

// A stat with its icon: the icon to the left of the number.
Platform::Label* AddStat(Node& parent, const std::string& name, const std::string& icon, Vec3 at,
                         float iconSize, float fontSize) {
    // The group node carries the position, so icon and number keep their distance wherever the
    // stat is put. With a 40 unit icon, the icon's centre is at -22 and its right edge at -2, and
    // the number starts at 6, which leaves a gap of 8.
    Node* group = Make(NodeDef{.name = name + "Stat", .parent = &parent, .pos = at});
    Make(SpriteDef{.name = name + "Icon",
                   .parent = group,
                   .pos = {-iconSize * 0.55f, 0.0f, 0.0f},
                   .size = {iconSize, iconSize},
                   .sprite = icon});
    Platform::Label* label = Make(LabelDef{.name = name,
                                           .parent = group,
                                           .pos = {iconSize * 0.15f, 0.0f, 0.0f},
                                           .text = "0",
                                           .fontSize = fontSize});
    // Aligned left, the number grows away from its icon when it gains a digit. Centred text would
    // spread back over the icon.
    label->SetAlignment(Platform::Label::Align::Left);
    return label;
}

// A small "+" or "-" button of the designer's stat editing.
Platform::Button* AddEditButton(Node& parent, const std::string& name, bool plus, Vec3 at) {
    return Make(ButtonDef{.name = name,
                          .parent = &parent,
                          .pos = at,
                          .size = {54.0f, 40.0f},
                          .sprite = plus ? "Green_Button" : "Red_Button",
                          .caption = plus ? "+" : "-",
                          .fontSize = 30.0f});
}

Platform::Button* AddCloseButton(Node& parent, const std::string& name, Vec3 at) {
    return ScreenKit::AddIconButton(
        {.name = name, .parent = &parent, .pos = at, .size = {84.0f, 84.0f}, .sprite = "Red_Button"},
        "Icon_Close", 46.0f);
}

void Hide(Node* node) {
    node->SetActive(false);
}

}  // namespace

// The texts and the picture set here are starting values; the labels and the icon node go into the
// script's fields so that they can be changed later.
HR_PlayerInfo* MenuScreenBuilders::PlayerInfo(Node& parent, Vec3 position) {
    Node* panel = Make(SpriteDef{.name = "PlayerInfo",
                                 .parent = &parent,
                                 .pos = position,
                                 .size = {400.0f, 130.0f},
                                 .sprite = "Panel_Navy"})
                      ->GetNode();
    auto* info = panel->AddComponent<HR_PlayerInfo>();
    // Frame and picture share one centre. At 112 against 90 units, the frame reaches 11 units past
    // the picture on each side.
    Make(SpriteDef{.name = "AvatarFrame",
                   .parent = panel,
                   .pos = {-136.0f, 0.0f, 0.0f},
                   .size = {112.0f, 112.0f},
                   .sprite = "hud_avatar_frame_blue"});
    info->spr_PlayeriCon = Make(SpriteDef{.name = "spr_PlayeriCon",
                                          .parent = panel,
                                          .pos = {-136.0f, 0.0f, 0.0f},
                                          .size = {90.0f, 90.0f},
                                          .sprite = "UserIcon_1"})
                               ->GetNode();
    info->lbl_PayerName = Make(LabelDef{.name = "lbl_PayerName",
                                        .parent = panel,
                                        .pos = {-62.0f, 24.0f, 0.0f},
                                        .text = "",
                                        .fontSize = 34.0f});
    info->lbl_PayerName->SetAlignment(Platform::Label::Align::Left);
    // The name starts at -62, so 250 units take it to 188, 12 short of the panel's right edge at
    // 200. A wider limit would let a long name run out of the panel.
    info->lbl_PayerName->SetMaxWidth(250.0f);
    Make(SpriteDef{.name = "CrownIcon",
                   .parent = panel,
                   .pos = {-34.0f, -28.0f, 0.0f},
                   .size = {52.0f, 41.0f},
                   .sprite = "Gold_Crown"});
    info->lbl_CrownCount = Make(LabelDef{.name = "lbl_CrownCount",
                                         .parent = panel,
                                         .pos = {0.0f, -28.0f, 0.0f},
                                         .text = "0",
                                         .fontSize = 36.0f,
                                         .color = ScreenKit::Gold()});
    info->lbl_CrownCount->SetAlignment(Platform::Label::Align::Left);
    return info;
}

HR_SettingsScript* MenuScreenBuilders::Settings(Node& parent) {
    Node* screen = Make(NodeDef{.name = "SettingsScreen", .parent = &parent});
    // Depth decides which screen covers which among those under one parent: 100 for settings and
    // rules, 200 for the card pop-up, 300 for the picker and 400 for the exit prompt. A new screen
    // needs a value that fits this order.
    screen->SetDepth(100);
    auto* settings = screen->AddComponent<HR_SettingsScript>();
    ScreenKit::AddShade(*screen, "Shade");
    Node* panel = ScreenKit::AddPanel(
        {.name = "Panel", .parent = screen, .pos = {0.0f, -10.0f, 0.0f}, .size = {600.0f, 860.0f}},
        "SETTINGS");

    // Builds one settings row and gives back two things: the button as the return value and its
    // state label through the reference, which is bound to a field of the script. The name is also
    // the stem for the row's other nodes, as in "btn_SettingsMusicTitle".
    auto addSwitch = [&](const std::string& name, const std::string& title, const std::string& icon, float y,
                         Platform::Label*& state) {
        Make(LabelDef{.name = name + "Title",
                      .parent = panel,
                      .pos = {-120.0f, y, 0.0f},
                      .text = title,
                      .fontSize = 40.0f})
            ->SetAlignment(Platform::Label::Align::Left);
        Platform::Button* button = ScreenKit::AddIconButton({.name = name,
                                                             .parent = panel,
                                                             .pos = {150.0f, y, 0.0f},
                                                             .size = {190.0f, 100.0f},
                                                             .sprite = "Blue_Button"},
                                                            icon, 50.0f);
        // Moves the icon left of the button's centre to make room for the state label at 30. The
        // lookup is not tested for null, so the child made by AddIconButton has to keep the name
        // "Icon".
        button->GetNode()->FindChild("Icon")->SetLocalPosition({-42.0f, 3.0f, 0.0f});
        state = Make(LabelDef{.name = "State",
                              .parent = button->GetNode(),
                              .pos = {30.0f, 4.0f, 0.0f},
                              .text = "ON",
                              .fontSize = 34.0f});
        // The dividing line lies 70 below its row, half of the 140 between the two rows: for sound
        // at 240 it is at 170, midway to music at 100. Moving one row means checking this distance
        // too.
        Make(SpriteDef{.name = name + "Rule",
                       .parent = panel,
                       .pos = {0.0f, y - 70.0f, 0.0f},
                       .size = {500.0f, 3.0f},
                       .sprite = "ui_screens_white"})
            ->SetColor(Color(1.0f, 1.0f, 1.0f, 0.12f));
        return button;
    };
    settings->m_SoundFXButton =
        addSwitch("btn_SettingsSoundFX", "SOUND", "Icon_Sound_On", 240.0f, settings->lbl_Sound);
    settings->m_MusicButton =
        addSwitch("btn_SettingsMusic", "MUSIC", "Icon_Music_On", 100.0f, settings->lbl_Music);
    // These two icons stand before the row titles and are separate from the icons inside the
    // buttons. They are not stored in the script's fields.
    Make(SpriteDef{.name = "SoundFXIconTitle",
                   .parent = panel,
                   .pos = {-190.0f, 240.0f, 0.0f},
                   .size = {52.0f, 52.0f},
                   .sprite = "Icon_Sound_On"});
    Make(SpriteDef{.name = "MusicIconTitle",
                   .parent = panel,
                   .pos = {-190.0f, 100.0f, 0.0f},
                   .size = {52.0f, 52.0f},
                   .sprite = "Icon_Music_On"});

    settings->m_RateUsButton = Make(ButtonDef{.name = "btn_SettingsRateUs",
                                              .parent = panel,
                                              .pos = {0.0f, -50.0f, 0.0f},
                                              .size = {420.0f, 104.0f},
                                              .sprite = "Gold_Button",
                                              .caption = "RATE US",
                                              .fontSize = 40.0f});
    settings->m_MoreGameButton = Make(ButtonDef{.name = "btn_SettingsMoreGames",
                                                .parent = panel,
                                                .pos = {0.0f, -170.0f, 0.0f},
                                                .size = {420.0f, 104.0f},
                                                .sprite = "Blue_Button",
                                                .caption = "MORE GAMES",
                                                .fontSize = 40.0f});
    settings->m_ShareButton = Make(ButtonDef{.name = "btn_SettingsShare",
                                             .parent = panel,
                                             .pos = {0.0f, -290.0f, 0.0f},
                                             .size = {420.0f, 104.0f},
                                             .sprite = "Green_Button",
                                             .caption = "SHARE",
                                             .fontSize = 40.0f});
    settings->lbl_Version = Make(LabelDef{.name = "lbl_Version",
                                          .parent = panel,
                                          .pos = {0.0f, -385.0f, 0.0f},
                                          .text = "",
                                          .fontSize = 28.0f,
                                          .color = Color(0.75f, 0.8f, 0.95f)});
    // The panel's corner is at (300, 430). An 84 unit button centred at (262, 392) reaches (304,
    // 434), so it overhangs the corner by 4 units each way. The card pop-up's close button follows
    // the same rule, and a resized panel needs a new position here.
    settings->m_ClosedButton = AddCloseButton(*panel, "btn_SettingsClose", {262.0f, 392.0f, 0.0f});

    // The notice hangs on the screen, not on the panel, and sits below it. The panel ends at -10 -
    // 430 = -440 and the notice begins at -520 + 48 = -472, so 32 units stay free between them.
    Node* notice = Make(SpriteDef{.name = "CopiedNotice",
                                  .parent = screen,
                                  .pos = {0.0f, -520.0f, 0.0f},
                                  .size = {360.0f, 96.0f},
                                  .sprite = "Panel_Navy"})
                       ->GetNode();
    notice->SetDepth(10);
    Make(LabelDef{.name = "lbl_Copied",
                  .parent = notice,
                  .pos = {0.0f, 2.0f, 0.0f},
                  .text = "Copied",
                  .fontSize = 38.0f,
                  .color = ScreenKit::Gold()});
    // The notice is switched off by itself, apart from the screen, so that activating the screen
    // does not bring it up as well.
    Hide(notice);
    settings->m_CopiedNotice = notice;
    // Hidden only after everything is built and wired, so the caller gets a complete screen that
    // merely has to be activated.
    Hide(screen);
    return settings;
}

// The returned function captures nothing, so it can be stored in the rules script and run long
// after this call has ended. Each run makes a separate row with its own script.
NodeTemplate MenuScreenBuilders::BullRuleRow() {
    return [](Platform::World&, Node* parent) -> Node* {
        Node* row =
            Make(SpriteDef{
                     .name = "BullRow", .parent = parent, .size = {620.0f, 140.0f}, .sprite = "Panel_Navy"})
                ->GetNode();
        auto* script = row->AddComponent<HR_RuleBullCard>();
        Make(SpriteDef{.name = "IconBack",
                       .parent = row,
                       .pos = {-236.0f, 0.0f, 0.0f},
                       .size = {124.0f, 124.0f},
                       .sprite = "ui_screens_icon_disc"});
        script->spr_Icon =
            Make(SpriteDef{.name = "spr_Icon", .parent = row, .pos = {-236.0f, 0.0f, 0.0f}, .sprite = ""})
                ->GetNode();
        struct Column {
            const char* name;
            const char* icon;
            float x;
        };
        // The x values are the ones the rules screen uses for its column headings, so both move
        // together. In the mana column the number starts at -128 + 6 = -122 and the weight icon's
        // left edge is at -18 - 42 = -60, which leaves 62 units for the digits.
        const Column columns[] = {{"lbl_Mana", "card_mana_leaf", kRuleColumnX[0]},
                                  {"lbl_Weight", "ui_screens_icon_weight", kRuleColumnX[1]},
                                  {"lbl_Damage", "card_damage_icon", kRuleColumnX[2]},
                                  {"lbl_Speed", "ui_screens_icon_speed", kRuleColumnX[3]}};
        // These are the addresses of the script's fields, so the loop can fill them by index.
        // Columns, labels and both button arrays run in parallel: entry i belongs to the same stat
        // in each. Adding or reordering a stat means changing all four arrays, and a new count
        // also needs a new loop bound.
        Platform::Label** labels[] = {&script->lbl_Mana, &script->lbl_Weight, &script->lbl_Damage,
                                      &script->lbl_Speed};
        Platform::Button** inc[] = {&script->m_ManaIncButton, &script->m_WeightIncButton,
                                    &script->m_DamageIncButton, &script->m_SpeedIncButton};
        Platform::Button** dec[] = {&script->m_ManaDecButton, &script->m_WeightDecButton,
                                    &script->m_DamageDecButton, &script->m_SpeedDecButton};
        for (int i = 0; i < 4; ++i) {
            // The edit buttons sit 44 above and below the number. Being 40 high, they cover 24 to
            // 64 on each side, which stays clear of the number's line and inside the row's half
            // height of 70.
            const Column& c = columns[i];
            *labels[i] = AddStat(*row, c.name, c.icon, {c.x, 0.0f, 0.0f}, 40.0f, 40.0f);
            // Dropping the first four characters removes "lbl_": "lbl_Mana" becomes "Mana" and the
            // buttons are named "btn_ManaInc" and "btn_ManaDec". Every column name must keep a
            // four-character prefix, or the button names come out cut in the wrong place.
            const std::string stat = std::string(c.name).substr(4);
            *inc[i] = AddEditButton(*row, "btn_" + stat + "Inc", true, {c.x + 10.0f, 44.0f, 0.0f});
            *dec[i] = AddEditButton(*row, "btn_" + stat + "Dec", false, {c.x + 10.0f, -44.0f, 0.0f});
        }
        return row;
    };
}

// The spell counterpart of the bull row: mana is the only number, and a text takes the place of
// the other columns. At 190 units it is taller than the bull row's 140, so the two kinds of row
// cannot share one fixed row height.
NodeTemplate MenuScreenBuilders::SpellRuleRow() {
    return [](Platform::World&, Node* parent) -> Node* {
        Node* row =
            Make(SpriteDef{
                     .name = "SpellRow", .parent = parent, .size = {620.0f, 190.0f}, .sprite = "Panel_Navy"})
                ->GetNode();
        auto* script = row->AddComponent<HR_RuleSpellCard>();
        Make(SpriteDef{.name = "IconBack",
                       .parent = row,
                       .pos = {-236.0f, 0.0f, 0.0f},
                       .size = {124.0f, 124.0f},
                       .sprite = "ui_screens_icon_disc"});
        script->spr_Icon =
            Make(SpriteDef{.name = "spr_Icon", .parent = row, .pos = {-236.0f, 0.0f, 0.0f}, .sprite = ""})
                ->GetNode();
        script->lbl_Mana = AddStat(*row, "lbl_Mana", "card_mana_leaf", {-130.0f, 0.0f, 0.0f}, 40.0f, 40.0f);
        script->lbl_Details = Make(LabelDef{.name = "lbl_Details",
                                            .parent = row,
                                            .pos = {-40.0f, 0.0f, 0.0f},
                                            .text = "",
                                            .fontSize = 28.0f});
        script->lbl_Details->SetAlignment(Platform::Label::Align::Left);
        // The text starts at -40, so 330 units bring it to 290, 20 short of the row's right edge
        // at 310. The label is left aligned, so this start stays put whatever the text's length.
        script->lbl_Details->SetMaxWidth(330.0f);
        // The buttons keep the bull row's shift of 10 to the right of the stat, from -130 to -120.
        // At 60 above and below the centre they reach 80, within the row's half height of 95.
        script->m_ManaIncButton = AddEditButton(*row, "btn_ManaInc", true, {-120.0f, 60.0f, 0.0f});
        script->m_ManaDecButton = AddEditButton(*row, "btn_ManaDec", false, {-120.0f, -60.0f, 0.0f});
        return row;
    };
}

// Bulls and spells share one panel: each kind has its own tab button, arrow, heading group and
// list, placed so that the two sets can take turns in the same space.
HR_RulesScript* MenuScreenBuilders::Rules(Node& parent) {
    Node* screen = Make(NodeDef{.name = "RulesScreen", .parent = &parent});
    screen->SetDepth(100);
    auto* rules = screen->AddComponent<HR_RulesScript>();
    ScreenKit::AddShade(*screen, "Shade", 0.7f);
    Node* panel = ScreenKit::AddPanel(
        {.name = "Panel", .parent = screen, .pos = {0.0f, -20.0f, 0.0f}, .size = {680.0f, 1180.0f}}, "RULES");

    rules->m_BullsButton = Make(ButtonDef{.name = "btn_RulesBulls",
                                          .parent = panel,
                                          .pos = {-140.0f, 440.0f, 0.0f},
                                          .size = {250.0f, 96.0f},
                                          .sprite = "Blue_Button",
                                          .caption = "BULLS",
                                          .fontSize = 40.0f});
    rules->m_SpellsButton = Make(ButtonDef{.name = "btn_RulesSpells",
                                           .parent = panel,
                                           .pos = {140.0f, 440.0f, 0.0f},
                                           .size = {250.0f, 96.0f},
                                           .sprite = "Red_Button",
                                           .caption = "SPELLS",
                                           .fontSize = 40.0f});
    // Each arrow is centred under its own tab. The tab's lower edge is at 440 - 48 = 392 and the
    // arrow's top at 380 + 13 = 393, so the two just touch.
    rules->m_Bull_Arrow = Make(SpriteDef{.name = "m_Bull_Arrow",
                                         .parent = panel,
                                         .pos = {-140.0f, 380.0f, 0.0f},
                                         .size = {44.0f, 26.0f},
                                         .sprite = "ui_screens_tab_arrow"})
                              ->GetNode();
    rules->m_Spell_Arrow = Make(SpriteDef{.name = "m_Spell_Arrow",
                                          .parent = panel,
                                          .pos = {140.0f, 380.0f, 0.0f},
                                          .size = {44.0f, 26.0f},
                                          .sprite = "ui_screens_tab_arrow"})
                               ->GetNode();

    // Column headers: what each number of a row means.
    rules->m_Bull_Header =
        Make(NodeDef{.name = "m_Bull_Header", .parent = panel, .pos = {0.0f, 340.0f, 0.0f}});
    struct Head {
        const char* text;
        float x;
    };
    // The headings are children of one header node, so switching that node off takes all four away
    // together. Each x is the column's value plus the shared offset, for example -128 + 7 = -121
    // for MANA.
    for (const Head& h :
         {Head{"MANA", kRuleColumnX[0] + kRuleHeadOffset}, Head{"WEIGHT", kRuleColumnX[1] + kRuleHeadOffset},
          Head{"DAMAGE", kRuleColumnX[2] + kRuleHeadOffset},
          Head{"SPEED", kRuleColumnX[3] + kRuleHeadOffset}}) {
        Make(LabelDef{.name = std::string("Head") + h.text,
                      .parent = rules->m_Bull_Header,
                      .pos = {h.x, 0.0f, 0.0f},
                      .text = h.text,
                      .fontSize = 22.0f,
                      .color = Color(0.75f, 0.82f, 1.0f)});
    }
    // Placed at the same height as the bull header, so only one of the two may be active at a
    // time. MANA at -120 stands over the number that starts at -124, and EFFECT at 120 is near the
    // middle of the text area from -40 to 290.
    rules->m_Spell_Header =
        Make(NodeDef{.name = "m_Spell_Header", .parent = panel, .pos = {0.0f, 340.0f, 0.0f}});
    Make(LabelDef{.name = "HeadMana",
                  .parent = rules->m_Spell_Header,
                  .pos = {-120.0f, 0.0f, 0.0f},
                  .text = "MANA",
                  .fontSize = 22.0f,
                  .color = Color(0.75f, 0.82f, 1.0f)});
    Make(LabelDef{.name = "HeadEffect",
                  .parent = rules->m_Spell_Header,
                  .pos = {120.0f, 0.0f, 0.0f},
                  .text = "EFFECT",
                  .fontSize = 22.0f,
                  .color = Color(0.75f, 0.82f, 1.0f)});

    // Builds a view node with a table inside it and gives back both, the view as the return value
    // and the table through the reference. The view is what gets hidden, which takes the table and
    // its rows along. For "bull" the nodes are "bull_scrollView" and "bull_table".
    auto addList = [&](const std::string& name, Platform::Table*& table) {
        Node* view = Make(NodeDef{.name = name + "_scrollView", .parent = panel, .pos = {0.0f, 0.0f, 0.0f}});
        // The table starts half a 620 unit row to the left of the panel's centre. Rows laid out to
        // the right from there are centred at 0, so a column's x means the same place in a row and
        // in the header. Its top at 310 is 30 below the headings.
        Node* list = Make(NodeDef{.name = name + "_table", .parent = view, .pos = {-310.0f, 310.0f, 0.0f}});
        table = list->AddComponent<Platform::Table>();
        table->columns = 1;
        table->padding = {0.0f, 10.0f};
        return view;
    };
    rules->bull_scrollView = addList("bull", rules->bull_table);
    rules->spell_scrollView = addList("spell", rules->spell_table);
    // Only the templates are stored; no row exists until one of them is run with the table as its
    // parent.
    rules->bull_pfb_RuleCard = BullRuleRow();
    rules->spell_pfb_RuleCard = SpellRuleRow();
    // The screen starts on the bull tab. Arrow, header and list form one group per tab and have to
    // be switched together; otherwise the headings of one kind would stand over the rows of the
    // other.
    Hide(rules->m_Spell_Arrow);
    Hide(rules->m_Spell_Header);
    Hide(rules->spell_scrollView);

    rules->m_BackButton = ScreenKit::AddIconButton({.name = "btn_RulesBack",
                                                    .parent = panel,
                                                    .pos = {0.0f, -520.0f, 0.0f},
                                                    .size = {200.0f, 100.0f},
                                                    .sprite = "Blue_Button"},
                                                   "Icon_Back", 54.0f);
    Hide(screen);
    return rules;
}

namespace {

// The card panel's nodes, handed to whichever details script shows them.
template <typename Fields>
Node* BuildCardPanel(Node& parent, const std::string& name, Vec3 position, Fields& info) {
    // Fields can be any type that has the two icon nodes and the four stat labels under these
    // names. The pop-up passes its script directly, while the embedded panel passes a plain
    // struct. A field added here must therefore exist in both.
    Node* panel = Make(SpriteDef{.name = name,
                                 .parent = &parent,
                                 .pos = position,
                                 .size = {520.0f, 660.0f},
                                 .sprite = "Panel_Navy_Gold"})
                      ->GetNode();
    Make(SpriteDef{.name = "Stage",
                   .parent = panel,
                   .pos = {0.0f, 120.0f, 0.0f},
                   .size = {440.0f, 330.0f},
                   .sprite = "ui_screens_card_stage"});
    info.spr_BullFullIcon =
        Make(
            SpriteDef{.name = "spr_BullFullIcon", .parent = panel, .pos = {0.0f, 120.0f, 0.0f}, .sprite = ""})
            ->GetNode();
    // The small picture overlaps the stage's upper left corner: its left edge is at -228 and its
    // top at 310, against -220 and 285 for the stage.
    info.spr_BullIcon = Make(SpriteDef{.name = "spr_BullIcon",
                                       .parent = panel,
                                       .pos = {-180.0f, 250.0f, 0.0f},
                                       .size = {96.0f, 120.0f},
                                       .sprite = ""})
                            ->GetNode();
    struct Slot {
        const char* name;
        const char* icon;
        const char* title;
        float x, y;
    };
    // The slots form a grid of two by two. Plates 210 wide at -120 and 120 leave 30 units between
    // them, and plates 100 high at -120 and -240 leave 20. The lowest edge is at -290, inside the
    // panel's -330.
    const Slot slots[] = {{"lbl_Mana", "card_mana_leaf", "MANA", -120.0f, -120.0f},
                          {"lbl_Weight", "ui_screens_icon_weight", "WEIGHT", 120.0f, -120.0f},
                          {"lbl_Damage", "card_damage_icon", "DAMAGE", -120.0f, -240.0f},
                          {"lbl_Speed", "ui_screens_icon_speed", "SPEED", 120.0f, -240.0f}};
    // The order has to match the slots above, since the loop pairs them by index. A swapped entry
    // would put one stat's value beside another stat's icon and title.
    Platform::Label** labels[] = {&info.lbl_Mana, &info.lbl_Weight, &info.lbl_Damage, &info.lbl_Speed};
    for (int i = 0; i < 4; ++i) {
        const Slot& slot = slots[i];
        Make(SpriteDef{.name = std::string(slot.name) + "Back",
                       .parent = panel,
                       .pos = {slot.x, slot.y, 0.0f},
                       .size = {210.0f, 100.0f},
                       .sprite = "ui_screens_stat_plate"});
        // The title is in the upper part of the plate, 32 above its centre, and the number is
        // moved down by 10 so that both fit in the plate's 100 units.
        Make(LabelDef{.name = std::string(slot.name) + "Title",
                      .parent = panel,
                      .pos = {slot.x, slot.y + 32.0f, 0.0f},
                      .text = slot.title,
                      .fontSize = 20.0f,
                      .color = Color(0.75f, 0.82f, 1.0f)});
        *labels[i] =
            AddStat(*panel, slot.name, slot.icon, {slot.x + 6.0f, slot.y - 10.0f, 0.0f}, 46.0f, 46.0f);
    }
    return panel;
}

}  // namespace

// The version embedded in another screen: it has no shade and no close button, and
// m_OverLayButton, m_Panel and m_ClosedButton are not set here. It is also left active.
HR_CardInfoScreen* MenuScreenBuilders::CardInfoPanel(Node& parent, Vec3 position) {
    // The script belongs on the panel's own node, which exists only once BuildCardPanel has
    // returned. The struct holds the fields until then, and they are copied into the script below;
    // a field left out of the copy would never reach it.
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
    Node* popup = Make(NodeDef{.name = "CardInfoPopup", .parent = &parent});
    popup->SetDepth(200);
    // The script sits on the pop-up, so closing hides the shade too; the panel is what grows.
    auto* info = popup->AddComponent<HR_CardInfoScreen>();
    // The result of AddShade is kept here, unlike in the other screens of this file, so the script
    // can reach the area around the panel as well as the close button.
    info->m_OverLayButton = ScreenKit::AddShade(*popup, "btn_CardInfoOverlay");
    // The script already exists on the pop-up, so its own fields are filled directly, with no
    // struct in between. m_Panel has to be set before the next line, which hangs the close button
    // on it.
    info->m_Panel = BuildCardPanel(*popup, "CardInfoPanel", {}, *info);
    info->m_ClosedButton = AddCloseButton(*info->m_Panel, "btn_CardInfoClose", {222.0f, 292.0f, 0.0f});
    Hide(popup);
    return info;
}

// Builds the question with its two answers, both stored in the script. The shade's return value is
// dropped, so this builder gives a tap beside the panel no meaning of its own.
HR_ExitScreen* MenuScreenBuilders::ExitPrompt(Node& parent) {
    Node* screen = Make(NodeDef{.name = "ExitScreen", .parent = &parent});
    screen->SetDepth(400);
    auto* exit = screen->AddComponent<HR_ExitScreen>();
    ScreenKit::AddShade(*screen, "Shade");
    Node* panel = ScreenKit::AddPanel(
        {.name = "Panel", .parent = screen, .pos = {0.0f, 0.0f, 0.0f}, .size = {580.0f, 420.0f}}, "LEAVING?");
    Make(LabelDef{.name = "lbl_Question",
                  .parent = panel,
                  .pos = {0.0f, 40.0f, 0.0f},
                  .text = "Do you want to leave\nthe game?",
                  .fontSize = 38.0f});
    exit->m_YesButton = Make(ButtonDef{.name = "btn_ExitYes",
                                       .parent = panel,
                                       .pos = {-125.0f, -110.0f, 0.0f},
                                       .size = {220.0f, 100.0f},
                                       .sprite = "Red_Button",
                                       .caption = "YES",
                                       .fontSize = 42.0f});
    exit->m_NoButton = Make(ButtonDef{.name = "btn_ExitNo",
                                      .parent = panel,
                                      .pos = {125.0f, -110.0f, 0.0f},
                                      .size = {220.0f, 100.0f},
                                      .sprite = "Green_Button",
                                      .caption = "NO",
                                      .fontSize = 42.0f});
    // A stray Enter must not leave the game.
    exit->m_NoButton->focusFirst = true;
    Hide(screen);
    return exit;
}

NodeTemplate MenuScreenBuilders::AvatarTile() {
    return [](Platform::World&, Node* parent) -> Node* {
        Node* tile = Make(NodeDef{.name = "AvatarTile", .parent = parent});
        auto* item = tile->AddComponent<AvatarNickNameItemScript>();
        // The selection mark is 244 units wide and the tile's background 214, so 15 units of the
        // mark show around the tile when it is switched on.
        item->SelecteBg = Make(SpriteDef{.name = "SelecteBg",
                                         .parent = tile,
                                         .size = {244.0f, 244.0f},
                                         .sprite = "ui_screens_tile_select"})
                              ->GetNode();
        Platform::Sprite* back = Make(
            SpriteDef{.name = "m_Bg", .parent = tile, .size = {214.0f, 214.0f}, .sprite = "ui_screens_tile"});
        // The button goes on the background sprite's own node, so the background is what the
        // player taps. The picture and the selection mark get no button.
        item->m_Bg = back->GetNode()->AddComponent<Platform::Button>();
        item->m_AvatarIcon =
            Make(SpriteDef{.name = "m_AvatarIcon", .parent = tile, .pos = {0.0f, 2.0f, 0.0f}, .sprite = ""})
                ->GetNode();
        // A new tile starts unselected; the mark is kept in the item's field so that it can be
        // switched on later.
        Hide(item->SelecteBg);
        return tile;
    };
}

AvatarNickNameScript* MenuScreenBuilders::Picker(Node& parent, Node* playerInfo) {
    Node* screen = Make(NodeDef{.name = "AvatarNickNameScreen", .parent = &parent});
    screen->SetDepth(300);
    auto* picker = screen->AddComponent<AvatarNickNameScript>();
    ScreenKit::AddShade(*screen, "Shade", 0.75f);
    Node* panel = ScreenKit::AddPanel(
        {.name = "Panel", .parent = screen, .pos = {0.0f, -20.0f, 0.0f}, .size = {660.0f, 1160.0f}},
        "WHO ARE YOU?");

    // The preview at its own 300 units, shown at a size that leaves room for the grid.
    Node* preview = Make(NodeDef{.name = "Preview", .parent = panel, .pos = {0.0f, 330.0f, 0.0f}});
    // The scale applies to the ring and the picture alike: 380 units become about 236 and 300
    // become 186. The ring then ends near 330 - 118 = 212, above the name title at 175.
    preview->SetLocalScale(0.62f);
    Make(SpriteDef{.name = "PreviewRing",
                   .parent = preview,
                   .size = {380.0f, 380.0f},
                   .sprite = "ui_screens_tile_select"});
    picker->spr_Player_iCon = Make(SpriteDef{.name = "spr_Player_iCon",
                                             .parent = preview,
                                             .size = {300.0f, 300.0f},
                                             .sprite = "UserIcon_1"})
                                  ->GetNode();

    Make(LabelDef{.name = "lbl_NameTitle",
                  .parent = panel,
                  .pos = {0.0f, 175.0f, 0.0f},
                  .text = "YOUR NAME",
                  .fontSize = 26.0f,
                  .color = Color(0.75f, 0.82f, 1.0f)});
    Make(SpriteDef{.name = "InputBack",
                   .parent = panel,
                   .pos = {0.0f, 112.0f, 0.0f},
                   .size = {500.0f, 96.0f},
                   .sprite = "ui_screens_input"});
    // This label is both the text shown and the input: the touch area and the text input below are
    // added to its node, so they share its position on top of the box.
    Platform::Label* text = Make(LabelDef{.name = "input_PlayerName",
                                          .parent = panel,
                                          .pos = {0.0f, 112.0f, 0.0f},
                                          .text = "",
                                          .fontSize = 40.0f,
                                          .color = ScreenKit::Navy()});
    text->SetOutline(0.0f);
    // The box is 500 units wide, so 450 leaves 25 free on each side of a long name.
    text->SetMaxWidth(450.0f);
    auto* field = text->GetNode()->AddComponent<Platform::TouchCollider>(Vec2{500.0f, 96.0f});
    // The touch area is given the box's full 500 x 96 and must stay that size. The label starts
    // out empty and changes in width with the name, so an area that followed the text would not
    // match the box.
    field->SetAutoResize(false);
    picker->m_PlayerInput = text->GetNode()->AddComponent<Platform::TextInput>();
    // The limit comes from the script's own constant, so the field and the script cannot drift
    // apart on the allowed length.
    picker->m_PlayerInput->SetMaxLength(AvatarNickNameScript::kMaxNameCharacters);
    picker->m_PlayerInput->SetPlaceholder("Type a name");

    picker->lbl_Error = Make(LabelDef{.name = "lbl_Error",
                                      .parent = panel,
                                      .pos = {0.0f, 40.0f, 0.0f},
                                      .text = "",
                                      .fontSize = 24.0f,
                                      .color = Color::FromHex(0xFF8A8D)});
    // Only the label's node is hidden. Its place at 40, between the box's lower edge at 64 and the
    // next title at -5, stays reserved, so showing an error moves nothing else.
    Hide(picker->lbl_Error->GetNode());

    Make(LabelDef{.name = "lbl_AvatarTitle",
                  .parent = panel,
                  .pos = {0.0f, -5.0f, 0.0f},
                  .text = "PICK YOUR BULL",
                  .fontSize = 26.0f,
                  .color = Color(0.75f, 0.82f, 1.0f)});
    Node* grid = Make(NodeDef{.name = "m_Grid", .parent = panel, .pos = {0.0f, -180.0f, 0.0f}});
    // The tiles are built at full size and shrunk by the grid's node. A cell of 250 becomes 140
    // units, so a line of four takes 560 of the panel's 660.
    grid->SetLocalScale(0.56f);
    picker->m_Grid = grid->AddComponent<Platform::Grid>();
    // A cell is 6 units wider than the 244 unit selection mark, which keeps the mark of one tile
    // off its neighbours.
    picker->m_Grid->cellSize = {250.0f, 250.0f};
    picker->m_Grid->maxPerLine = 4;
    picker->m_Grid->centered = true;
    picker->prfb_AvatarItem = AvatarTile();

    // The OK button is what m_CloseButton refers to: this builder adds no separate close cross, so
    // confirming and closing go through the same button.
    picker->m_CloseButton = Make(ButtonDef{.name = "btn_PickerConfirm",
                                           .parent = panel,
                                           .pos = {0.0f, -450.0f, 0.0f},
                                           .size = {340.0f, 112.0f},
                                           .sprite = "Green_Button",
                                           .caption = "OK",
                                           .fontSize = 48.0f});
    // Stored as given and may be null: the match scene passes null because it has no player plate
    // for the picker. Code that uses this field has to allow for that.
    picker->m_PlayerInfo = playerInfo;
    Hide(screen);
    return picker;
}

}  // namespace HornRush
