/*
 * Builds the hidden live-play panel and hands back its HR_LivePanel with the widget pointers
 * filled in. A single pass makes the screen node with the script, a shade and a framed panel, then
 * three groups under that panel: choosing, playing a friend and waiting. The groups use the same
 * stretch of the panel and are all left active here, so one has to be picked before the panel is
 * shown. Nothing here reacts to taps; the buttons are only made and stored.
 */
#include "game/shell/screens/LivePanelBuilder.h"

#include "game/live/LiveText.h"
#include "game/shell/screens/HR_LivePanel.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"

namespace HornRush {

using Platform::ButtonDef;
using Platform::Color;
using Platform::LabelDef;
using Platform::Node;
using Platform::NodeDef;
using Platform::SpriteDef;

namespace {

// Shared shape of the panel's large buttons: x is fixed at 0 and the size at 440 by 118, so a
// caller picks the height on the panel and the looks. Two of them in one group need centres more
// than 118 apart; 40 and -120 leave a gap of 42.
Platform::Button* BigButton(Node* parent, const std::string& name, float y, const std::string& sprite,
                            const std::string& caption) {
    return Make(ButtonDef{.name = name,
                          .parent = parent,
                          .pos = {0.0f, y, 0.0f},
                          .size = {440.0f, 118.0f},
                          .sprite = sprite,
                          .caption = caption,
                          .fontSize = 38.0f});
}

}  // namespace

HR_LivePanel* LivePanelBuilder::Build(Node& parent) {
    Node* screen = Make(NodeDef{.name = "LivePanel", .parent = &parent});
    screen->SetDepth(350);
    // The script is attached before any widget exists, so its pointers are only good once Build
    // returns.
    auto* live = screen->AddComponent<HR_LivePanel>();
    ScreenKit::AddShade(*screen, "Shade", 0.7f);
    Node* panel = ScreenKit::AddPanel(
        {.name = "Panel", .parent = screen, .pos = {0.0f, 0.0f, 0.0f}, .size = {620.0f, 820.0f}},
        "PLAY LIVE");
    live->m_CloseButton = ScreenKit::AddIconButton({.name = "btn_LiveClose",
                                                    .parent = panel,
                                                    .pos = {262.0f, 362.0f, 0.0f},
                                                    .size = {84.0f, 84.0f},
                                                    .sprite = "Red_Button"},
                                                   "Icon_Close", 46.0f);
    live->lbl_Region = Make(LabelDef{.name = "lbl_LiveRegion",
                                     .parent = panel,
                                     .pos = {0.0f, 268.0f, 0.0f},
                                     .text = "Region: Local",
                                     .fontSize = 26.0f,
                                     .color = Color(0.75f, 0.82f, 1.0f)});
    live->lbl_Status = Make(LabelDef{.name = "lbl_LiveStatus",
                                     .parent = panel,
                                     .pos = {0.0f, 196.0f, 0.0f},
                                     .text = "",
                                     .fontSize = 28.0f});
    // Keeps the status text 40 clear of each side of the 620 wide panel.
    live->lbl_Status->SetMaxWidth(540.0f);

    // First choice: a stranger or a friend.
    live->m_Choice = Make(NodeDef{.name = "LiveChoice", .parent = panel});
    live->m_QuickButton = BigButton(live->m_Choice, "btn_LiveQuick", 40.0f, "Gold_Button", "QUICK MATCH");
    live->m_FriendButton =
        BigButton(live->m_Choice, "btn_LiveFriend", -120.0f, "Blue_Button", "PLAY A FRIEND");
    Make(LabelDef{.name = "lbl_LiveHint",
                  .parent = live->m_Choice,
                  .pos = {0.0f, -270.0f, 0.0f},
                  .text = "Play a person on another device",
                  .fontSize = 24.0f,
                  .color = Color(0.75f, 0.82f, 1.0f)});

    // A friend: make a room and read its code out, or type the friend's code.
    live->m_Friend = Make(NodeDef{.name = "LiveFriend", .parent = panel});
    live->m_CreateButton = BigButton(live->m_Friend, "btn_LiveCreate", 70.0f, "Green_Button", "NEW ROOM");
    Make(LabelDef{.name = "lbl_LiveOr",
                  .parent = live->m_Friend,
                  .pos = {0.0f, -32.0f, 0.0f},
                  .text = "or type your friend's code",
                  .fontSize = 26.0f,
                  .color = Color(0.75f, 0.82f, 1.0f)});
    Make(SpriteDef{.name = "CodeBack",
                   .parent = live->m_Friend,
                   .pos = {0.0f, -112.0f, 0.0f},
                   .size = {340.0f, 96.0f},
                   .sprite = "ui_screens_input"});
    Platform::Label* code = Make(LabelDef{.name = "input_LiveCode",
                                          .parent = live->m_Friend,
                                          .pos = {0.0f, -112.0f, 0.0f},
                                          .text = "",
                                          .fontSize = 44.0f,
                                          .color = ScreenKit::Navy()});
    code->SetOutline(0.0f);
    // The tap area matches the 340 by 96 of CodeBack at the same position. With resizing off it
    // keeps that size instead of following the label's text, which changes as the player types.
    auto* field = code->GetNode()->AddComponent<Platform::TouchCollider>(Platform::Vec2{340.0f, 96.0f});
    field->SetAutoResize(false);
    // The TextInput sits on the label's own node, next to the collider, so the three have to stay
    // together.
    live->m_CodeInput = code->GetNode()->AddComponent<Platform::TextInput>();
    // The limit is two characters above the length of a room code, so a full field is no proof of
    // a well-formed code; whoever reads it has to check.
    live->m_CodeInput->SetMaxLength(static_cast<int>(Live::LiveText::kRoomCodeLength) + 2);
    live->m_CodeInput->SetPlaceholder("ABC234");
    live->m_JoinButton = BigButton(live->m_Friend, "btn_LiveJoin", -250.0f, "Blue_Button", "JOIN");

    // Waiting for the matchmaker or the friend.
    live->m_Waiting = Make(NodeDef{.name = "LiveWaiting", .parent = panel});
    live->lbl_Code = Make(LabelDef{.name = "lbl_LiveCode",
                                   .parent = live->m_Waiting,
                                   .pos = {0.0f, 40.0f, 0.0f},
                                   .text = "",
                                   .fontSize = 110.0f,
                                   .color = ScreenKit::Gold()});
    live->lbl_Code->SetOutline(7.0f);
    live->m_CancelButton = BigButton(live->m_Waiting, "btn_LiveCancel", -250.0f, "Red_Button", "CANCEL");

    // Hidden last, when every child exists. The returned pointer belongs to a component on this
    // node, so it lives only as long as the node does.
    screen->SetActive(false);
    return live;
}

}  // namespace HornRush
