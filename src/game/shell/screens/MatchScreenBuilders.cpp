/*
 * Builds the screens and pop-ups that lie over a match: versus, result, card unlock, pause, the
 * leaving prompt and the FTUE pop-up. Each public method makes a top node under the given parent,
 * puts the screen's script on it, creates the widgets and stores in the script the pointers it
 * needs. The finished parts are switched off before the script is returned, so nothing shows until
 * it is opened. Top depths rise from 500 for versus to 900 for the FTUE pop-up, which settles what
 * covers what when several share a parent.
 */
#include "game/shell/screens/MatchScreenBuilders.h"

#include <string>

#include "game/shell/screens/HR_CardInfoScreen.h"
#include "game/shell/screens/HR_FTUEPopupScript.h"
#include "game/shell/screens/HR_GameOverScript.h"
#include "game/shell/screens/HR_LeaveMatchPrompt.h"
#include "game/shell/screens/HR_PauseScreenScript.h"
#include "game/shell/screens/HR_UnlockCard.h"
#include "game/shell/screens/HR_VsScreen.h"
#include "game/shell/screens/MenuScreenBuilders.h"
#include "game/shell/screens/ScreenAnchor.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenScale.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

using Platform::ButtonDef;
using Platform::Color;
using Platform::LabelDef;
using Platform::Node;
using Platform::NodeDef;
using Platform::SpriteDef;
using Platform::Vec3;

// Makes a node tied to a horizontal band of the screen, given as fractions of its height with 0 at
// the bottom and 1 at the top: 0.5 to 1.0 is the upper half. Equal values give a band of no
// height, which Result uses as a line to hang its centre strip on.
ScreenAnchor* AddAnchor(Node& parent, const std::string& name, float bottom, float top) {
    Node* node = Make(NodeDef{.name = name, .parent = &parent});
    auto* anchor = node->AddComponent<ScreenAnchor>();
    anchor->bottom = bottom;
    anchor->top = top;
    return anchor;
}

void Hide(Node* node) {
    node->SetActive(false);
}

// A player's card of the versus screen: the avatar large, the name under it.
Node* VersusCard(Node& parent, const std::string& name, bool blue, Node*& icon, Platform::Label*& label,
                 Vec3 at) {
    // icon and label are references to the caller's pointers, so the call fills the fields of the
    // versus script directly. The blue flag picks pictures and child names only; the place comes
    // from at.
    Node* card = Make(SpriteDef{.name = name,
                                .parent = &parent,
                                .pos = at,
                                .size = {360.0f, 440.0f},
                                .sprite = blue ? "ui_screens_vs_card_blue" : "ui_screens_vs_card_red"})
                     ->GetNode();
    icon = Make(SpriteDef{.name = blue ? "m_BluePlayerIcon" : "m_RedPlayerIcon",
                          .parent = card,
                          .pos = {0.0f, 36.0f, 0.0f},
                          .sprite = ""})
               ->GetNode();
    label = Make(LabelDef{.name = blue ? "lbl_BluePlayerName" : "lbl_RedPlayerName",
                          .parent = card,
                          .pos = {0.0f, -170.0f, 0.0f},
                          .text = "",
                          .fontSize = 36.0f});
    label->SetMaxWidth(280.0f);  // inside the card's name plate
    return card;
}

// A player's stand of the result screen: crowns, the result word, the avatar on its plinth and the
// name. Drawn upright for blue; red's is turned round by its negative scale, to face its player.
Node* Stand(Node& parent, bool blue, HR_GameOverScript& screen) {
    const std::string team = blue ? "Blue" : "Red";
    // Everything below is placed relative to this node, so the scale and position that Result sets
    // afterwards carry over to the plinth, avatar, texts and crowns alike.
    Node* stand = Make(NodeDef{.name = blue ? "m_BluePlayerBase" : "m_RedPlayerBase", .parent = &parent});
    Make(SpriteDef{.name = "Plinth",
                   .parent = stand,
                   .pos = {0.0f, -12.0f, 0.0f},
                   .size = {300.0f, 110.0f},
                   .sprite = blue ? "ui_screens_stand_blue" : "ui_screens_stand_red"});
    Make(SpriteDef{.name = "AvatarFrame",
                   .parent = stand,
                   .pos = {0.0f, 40.0f, 0.0f},
                   .size = {164.0f, 164.0f},
                   .sprite = blue ? "hud_avatar_frame_blue" : "hud_avatar_frame_red"});
    Node* icon = Make(SpriteDef{.name = "m_" + team + "PlayerIcon",
                                .parent = stand,
                                .pos = {0.0f, 40.0f, 0.0f},
                                .sprite = ""})
                     ->GetNode();
    Platform::Label* name = Make(LabelDef{.name = "lbl_" + team + "PlayerName",
                                          .parent = stand,
                                          .pos = {0.0f, -43.0f, 0.0f},
                                          .text = "",
                                          .fontSize = 28.0f});
    name->SetMaxWidth(260.0f);
    Platform::Label* status = Make(LabelDef{.name = "lbl_" + team + "PlayerStatus",
                                            .parent = stand,
                                            .pos = {0.0f, 188.0f, 0.0f},
                                            .text = "",
                                            .fontSize = 40.0f,
                                            .color = ScreenKit::Gold()});
    // A reference, not a copy: the crowns must land in the script's own list. They are appended,
    // so building the same side twice for one script would leave six entries instead of three.
    std::vector<Node*>& crowns = blue ? screen.listMyCrownSprite : screen.listOppCrownSprite;
    // Gives (-78, 128), (0, 140) and (78, 128) for i = 0, 1, 2. On the red stand the negative
    // scale turns this round, so its first crown ends up on the right of the screen, which is the
    // left for the player on that side.
    for (int i = 0; i < 3; ++i) {
        // Left to right as the player sees them, the middle one a little higher.
        const float x = -78.0f + 78.0f * static_cast<float>(i);
        const float y = i == 1 ? 140.0f : 128.0f;
        crowns.push_back(Make(SpriteDef{.name = team + "Crown_" + std::to_string(i + 1),
                                        .parent = stand,
                                        .pos = {x, y, 0.0f},
                                        .size = {70.0f, 55.0f},
                                        .sprite = "Gray_Crown"})
                             ->GetNode());
    }
    // The script has separate fields for the two sides, so each call fills one set and leaves the
    // other alone. Both calls are needed before Result can write the two status texts.
    if (blue) {
        screen.m_BluePlayerIcon = icon;
        screen.lbl_BluePlayerName = name;
        screen.lbl_BluePlayerStatus = status;
        screen.m_BluePlayerBase = stand;
    } else {
        screen.m_RedPlayerIcon = icon;
        screen.lbl_RedPlayerName = name;
        screen.lbl_RedPlayerStatus = status;
        screen.m_RedPlayerBase = stand;
    }
    return stand;
}

// The star burst over the winner: two ray wheels breathing in turn behind a soft glow.
Node* StarBurst(Node& parent) {
    Node* star = Make(NodeDef{.name = "m_StarSkeleton", .parent = &parent});
    Make(SpriteDef{
        .name = "Glow", .parent = star, .size = {620.0f, 620.0f}, .sprite = "ui_screens_star_glow"});
    Node* raysA = Make(SpriteDef{.name = "RaysA",
                                 .parent = star,
                                 .size = {760.0f, 760.0f},
                                 .sprite = "ui_screens_star_rays_a"})
                      ->GetNode();
    Node* raysB = Make(SpriteDef{.name = "RaysB",
                                 .parent = star,
                                 .size = {760.0f, 760.0f},
                                 .sprite = "ui_screens_star_rays_b"})
                      ->GetNode();
    // RaysB begins dim, at the value RaysA fades down to, so the wheels start from opposite ends
    // of the range.
    raysB->SetOpacity(0.2f);
    for (Node* rays : {raysA, raysB}) {
        // The wheels are told apart here to get opposite goals: RaysA fades to 0.2 while growing
        // to 1.08, RaysB brightens to 1.0 while shrinking to 0.94. Both use the same duration of
        // 1.2, which keeps them in step; with different durations they would drift and at times
        // both be faint.
        const bool first = rays == raysA;
        Platform::TweenAlpha& fade = Platform::TweenAlpha::Begin(*rays, 1.2f, first ? 0.2f : 1.0f);
        fade.style = Platform::Tweener::Style::PingPong;
        fade.curve = Platform::TweenCurve::EaseInOut;
        Platform::TweenScale& grow = Platform::TweenScale::Begin(
            *rays, 1.2f, first ? Vec3{1.08f, 1.08f, 1.0f} : Vec3{0.94f, 0.94f, 1.0f});
        grow.style = Platform::Tweener::Style::PingPong;
        grow.curve = Platform::TweenCurve::EaseInOut;
    }
    return star;
}

}  // namespace

// Builds the screen that presents the two players. Among its direct children the centre has depth
// 2, the flash 4 and the two buttons 5, so the flash can cover the cards while the buttons stay
// above it.
HR_VsScreen* MatchScreenBuilders::Versus(Node& parent) {
    Node* screen = Make(NodeDef{.name = "VsScreen", .parent = &parent});
    screen->SetDepth(500);
    auto* vs = screen->AddComponent<HR_VsScreen>();
    // Nothing behind the presentation takes a tap or shows: the battle behind is not ready to be seen
    // before the halves have slammed in.
    ScreenKit::AddShade(*screen, "Blocker", 1.0f);

    vs->BgTopAnchor = AddAnchor(*screen, "BgTopAnchor", 0.5f, 1.0f);
    vs->BgBottomAnchor = AddAnchor(*screen, "BgBottomAnchor", 0.0f, 0.5f);
    // At 820 high each picture is taller than its half, which is 640 of the 1280 design height, so
    // there is spare picture for taller windows.
    vs->BgTop = Make(SpriteDef{.name = "BgTop",
                               .parent = vs->BgTopAnchor->GetNode(),
                               .size = {720.0f, 820.0f},
                               .sprite = "ui_screens_vs_red"});
    vs->BgBottom = Make(SpriteDef{.name = "BgBottom",
                                  .parent = vs->BgBottomAnchor->GetNode(),
                                  .size = {720.0f, 820.0f},
                                  .sprite = "ui_screens_vs_blue"});
    // Decides which half lies on top where the oversized pictures meet: the blue one.
    vs->BgBottom->GetNode()->SetDepth(1);

    Node* centre = Make(NodeDef{.name = "Centre", .parent = screen});
    centre->SetDepth(2);
    // The two lines get no position, so both start at the centre's origin. Each is 360 long, half
    // the design width, so end to end they span it.
    vs->vs_screen_Line_left = Make(SpriteDef{.name = "vs_screen_Line_left",
                                             .parent = centre,
                                             .size = {360.0f, 28.0f},
                                             .sprite = "ui_screens_vs_line"});
    vs->vs_screen_Line_right = Make(SpriteDef{.name = "vs_screen_Line_right",
                                              .parent = centre,
                                              .size = {360.0f, 28.0f},
                                              .sprite = "ui_screens_vs_line"});

    // false picks the red card. It starts 1200 to the right, with its near edge at 1020, far
    // outside the 360 of half the design width; the blue card waits as far to the left. Something
    // has to bring them in before they can be seen.
    vs->m_RedPlayerContainer = VersusCard(*centre, "m_RedPlayerContainer", false, vs->m_RedPlayerIcon,
                                          vs->lbl_RedPlayerName, {1200.0f, 330.0f, 0.0f});
    vs->m_BluePlayerContainer = VersusCard(*centre, "m_BluePlayerContainer", true, vs->m_BluePlayerIcon,
                                           vs->lbl_BluePlayerName, {-1200.0f, -330.0f, 0.0f});

    Node* logo = Make(SpriteDef{.name = "vs_screen_Logo",
                                .parent = centre,
                                .size = {230.0f, 230.0f},
                                .sprite = "ui_screens_vs_badge"})
                     ->GetNode();
    logo->SetDepth(3);
    Platform::Label* letters = Make(LabelDef{
        .name = "lbl_Vs", .parent = logo, .pos = {0.0f, 4.0f, 0.0f}, .text = "VS", .fontSize = 100.0f});
    letters->SetOutline(8.0f);
    vs->vs_screen_Logo = logo;

    Node* flash = Make(SpriteDef{.name = "m_WhiteBg",
                                 .parent = screen,
                                 .size = {4000.0f, 4000.0f},
                                 .sprite = "ui_screens_white"})
                      ->GetNode();
    flash->SetDepth(4);
    // Fully transparent at first, so the white sheet can lie over the cards without hiding them
    // until its opacity is raised.
    flash->SetOpacity(0.0f);
    vs->m_WhiteBg = flash;

    vs->m_BackButton = ScreenKit::AddIconButton({.name = "btn_VsBack",
                                                 .parent = screen,
                                                 .pos = {-290.0f, 578.0f, 0.0f},
                                                 .size = {110.0f, 96.0f},
                                                 .sprite = "Blue_Button"},
                                                "Icon_Back", 54.0f);
    vs->m_ReFreshButton = ScreenKit::AddIconButton({.name = "btn_VsRefresh",
                                                    .parent = screen,
                                                    .pos = {290.0f, -580.0f, 0.0f},
                                                    .size = {110.0f, 96.0f},
                                                    .sprite = "Blue_Button"},
                                                   "ui_screens_icon_refresh", 58.0f);
    vs->m_BackButton->GetNode()->SetDepth(5);
    vs->m_ReFreshButton->GetNode()->SetDepth(5);
    Hide(screen);
    return vs;
}

// Builds either of two result screens: the match's, with a replay button, or the tutorial's,
// without. The layout made here is that of a blue win, with blue large and low and red small and
// turned round; for another outcome it has to be rearranged after the build.
HR_GameOverScript* MatchScreenBuilders::Result(Node& parent, bool tutorial) {
    const std::string prefix = tutorial ? "Tutorial" : "";
    Node* screen =
        Make(NodeDef{.name = tutorial ? "TutorialGameOverScreen" : "GameOverScreen", .parent = &parent});
    screen->SetDepth(600);
    auto* result = screen->AddComponent<HR_GameOverScript>();
    result->isTutorialScreen = tutorial;
    // Set before the backgrounds are made, because BgTop and BgBottom below take their pictures
    // from these two fields.
    result->textureWin = "ui_screens_result_win";
    result->textureLost = "ui_screens_result_lost";
    ScreenKit::AddShade(*screen, "Shade", 0.35f);

    // After the first tutorial match the screen stands as after a blue win; it is not slid in.
    const float split = 0.6f;
    // The three anchors share one split so that the backgrounds and the band stay joined. At the
    // 1280 design height the lower part gets 768, the upper 512, and the border lies at y = 128.
    // The centre anchor uses the split twice, which makes it a line rather than an area.
    result->BgTopAnchor = AddAnchor(*screen, "BgTopAnchor", split, 1.0f);
    result->BgBottomAnchor = AddAnchor(*screen, "BgBottomAnchor", 0.0f, split);
    result->BgCenterAnchor = AddAnchor(*screen, "BgCenterAnchor", split, split);
    // The height is read from the anchor, so its bottom and top must already be set. The 6 added
    // to each background, giving 518 and 774 at design height, makes it a little larger than its
    // band, so no gap opens along the split.
    result->BgTop = Make(SpriteDef{.name = "BgTop",
                                   .parent = result->BgTopAnchor->GetNode(),
                                   .size = {720.0f, result->BgTopAnchor->Height() + 6.0f},
                                   .sprite = result->textureLost});
    result->BgBottom = Make(SpriteDef{.name = "BgBottom",
                                      .parent = result->BgBottomAnchor->GetNode(),
                                      .size = {720.0f, result->BgBottomAnchor->Height() + 6.0f},
                                      .sprite = result->textureWin});

    Node* stage = Make(NodeDef{.name = "Stage", .parent = screen});
    stage->SetDepth(2);
    result->m_StarSkeleton = StarBurst(*stage);
    result->m_StarSkeleton->SetLocalPosition({0.0f, -512.0f, 0.0f});
    result->m_RainSkeleton = Make(NodeDef{.name = "m_RainSkeleton", .parent = stage});
    Hide(result->m_RainSkeleton);

    Node* red = Stand(*stage, false, *result);
    Node* blue = Stand(*stage, true, *result);
    // A negative scale on both axes amounts to a half turn, so the red texts are upside down but
    // not mirrored. It also flips the offsets: the status text, 188 above the stand's origin, ends
    // at 460 - 225.6 = 234.4, still over the band, whose top is at 203 at design height.
    red->SetLocalScale(-1.2f);
    red->SetLocalPosition({0.0f, 460.0f, 0.0f});
    // The winner is half as large again as the loser, 1.8 against 1.2. The plinth's lower edge, 67
    // below the origin, comes to -360 - 120.6 = -480.6, clear of the buttons, whose tops are at
    // -541.
    blue->SetLocalScale(1.8f);
    blue->SetLocalPosition({0.0f, -360.0f, 0.0f});
    result->lbl_BluePlayerStatus->SetText("YOU WIN");
    result->lbl_RedPlayerStatus->SetText("YOU LOSE");

    Node* band = Make(SpriteDef{.name = "BgCenter",
                                .parent = result->BgCenterAnchor->GetNode(),
                                .size = {900.0f, 150.0f},
                                .sprite = "ui_screens_result_band"})
                     ->GetNode();
    band->SetDepth(3);
    result->BgCenter = band;
    result->lbl_Status = Make(LabelDef{
        .name = "lbl_Status", .parent = band, .pos = {0.0f, 2.0f, 0.0f}, .text = "", .fontSize = 50.0f});
    // Keeps the text within 170 of the middle, 85 short of the centres of the bull icons at 255 on
    // either side.
    result->lbl_Status->SetMaxWidth(340.0f);
    result->spr_WinnerBull_Icon =
        Make(SpriteDef{
                 .name = "spr_WinnerBull_Icon", .parent = band, .pos = {-255.0f, 8.0f, 0.0f}, .sprite = ""})
            ->GetNode();
    result->spr_LostBull_Icon =
        Make(
            SpriteDef{.name = "spr_LostBull_Icon", .parent = band, .pos = {255.0f, 8.0f, 0.0f}, .sprite = ""})
            ->GetNode();

    // The buttons keep clear of the screen's bottom edge and of the lowest stand (blue after a loss).
    // The match's result screen offers its replay between the two; the tutorial's has two buttons.
    const bool withReplay = prefix.empty();
    // prefix is empty exactly when tutorial is false, so withReplay means the match's screen.
    // Three buttons of 220 at -235, 0 and 235 leave 15 between them and 15 to the edges of the
    // design width; two of 300 at -165 and 165 leave 30 between them. A change to width or x has
    // to keep both layouts apart.
    const float width = withReplay ? 220.0f : 300.0f;
    const float x = withReplay ? 235.0f : 165.0f;
    const float fontSize = withReplay ? 30.0f : 36.0f;
    result->m_ContinueButton =
        Make(ButtonDef{.name = prefix.empty() ? "btn_PlayAgain" : "btn_TutorialPlayAgain",
                       .parent = screen,
                       .pos = {-x, -584.0f, 0.0f},
                       .size = {width, 86.0f},
                       .sprite = "Green_Button",
                       .caption = "PLAY AGAIN",
                       .fontSize = fontSize});
    result->m_MainMenuButton =
        Make(ButtonDef{.name = prefix.empty() ? "btn_ResultMainMenu" : "btn_TutorialMainMenu",
                       .parent = screen,
                       .pos = {x, -584.0f, 0.0f},
                       .size = {width, 86.0f},
                       .sprite = "Blue_Button",
                       .caption = "MAIN MENU",
                       .fontSize = fontSize});
    // The tutorial's screen leaves m_WatchReplayButton as the script initialised it, so code using
    // that pointer must first make sure there is a button.
    if (withReplay) {
        result->m_WatchReplayButton = Make(ButtonDef{.name = "btn_WatchReplay",
                                                     .parent = screen,
                                                     .pos = {0.0f, -584.0f, 0.0f},
                                                     .size = {width, 86.0f},
                                                     .sprite = "Gold_Button",
                                                     .caption = "REPLAY",
                                                     .fontSize = fontSize});
        result->m_WatchReplayButton->GetNode()->SetDepth(4);
    }
    // The star burst reaches down over this row, from its centre at -512 with rays 760 across, so
    // the buttons need a depth above the stage's 2.
    result->m_ContinueButton->GetNode()->SetDepth(4);
    result->m_MainMenuButton->GetNode()->SetDepth(4);
    Hide(screen);
    return result;
}

// Builds the pop-up for a newly gained card. The shade and the base that holds the card panel,
// ribbon and button are siblings, so one can be shown or animated without the other.
HR_UnlockCard* MatchScreenBuilders::Unlock(Node& parent) {
    Node* popup = Make(NodeDef{.name = "UnlockCard", .parent = &parent});
    popup->SetDepth(700);
    auto* unlock = popup->AddComponent<HR_UnlockCard>();
    unlock->m_Bg_OverLay = ScreenKit::AddShade(*popup, "m_Bg_OverLay", 0.7f)->GetNode();
    Node* base = Make(NodeDef{.name = "m_NewCardBase", .parent = popup});
    Make(SpriteDef{.name = "Burst",
                   .parent = base,
                   .pos = {0.0f, 40.0f, 0.0f},
                   .size = {760.0f, 760.0f},
                   .sprite = "ui_screens_star_glow"});
    unlock->cardInfoScreen = MenuScreenBuilders::CardInfoPanel(*base, {0.0f, -10.0f, 0.0f});
    Make(SpriteDef{.name = "TitleRibbon",
                   .parent = base,
                   .pos = {0.0f, 350.0f, 0.0f},
                   .size = {520.0f, 130.0f},
                   .sprite = "ui_screens_ribbon"});
    Make(LabelDef{.name = "lbl_NewCard",
                  .parent = base,
                  .pos = {0.0f, 360.0f, 0.0f},
                  .text = "NEW BULL!",
                  .fontSize = 60.0f,
                  .color = ScreenKit::Gold()})
        ->SetOutline(6.0f);
    unlock->m_ClosedButton = Make(ButtonDef{.name = "btn_UnlockClose",
                                            .parent = base,
                                            .pos = {0.0f, -400.0f, 0.0f},
                                            .size = {300.0f, 104.0f},
                                            .sprite = "Green_Button",
                                            .caption = "GREAT!",
                                            .fontSize = 40.0f});
    unlock->m_NewCardBase = base;
    // The parts are switched off as well as the popup itself, so activating the popup alone shows
    // nothing: the shade and the base each have to be switched on too.
    Hide(unlock->m_Bg_OverLay);
    Hide(base);
    Hide(popup);
    return unlock;
}

// Builds the pause panel with two switches and two ways out. The rows are placed by hand at 170,
// 40, -110 and -240 around the panel's middle; the last button ends at -295, inside the lower edge
// at -350.
HR_PauseScreenScript* MatchScreenBuilders::Pause(Node& parent) {
    Node* screen = Make(NodeDef{.name = "PauseScreen", .parent = &parent});
    screen->SetDepth(800);
    auto* pause = screen->AddComponent<HR_PauseScreenScript>();
    ScreenKit::AddShade(*screen, "Shade", 0.65f);
    Node* panel = ScreenKit::AddPanel(
        {.name = "Panel", .parent = screen, .pos = {0.0f, 0.0f, 0.0f}, .size = {580.0f, 700.0f}}, "PAUSED");
    // The title is made by AddPanel, so it is found by its child name. If no such child exists,
    // lbl_Title keeps the value it had.
    if (Node* title = panel->FindChild("Title")) {
        pause->lbl_Title = title->GetComponent<Platform::Label>();
    }
    // Makes one row: an icon and a title on the left, a button with its own icon and state text on
    // the right. The button is returned and the state label goes out through the reference, so one
    // call fills two fields of pause.
    auto addSwitch = [&](const std::string& name, const std::string& title, const std::string& icon, float y,
                         Platform::Label*& state) {
        Make(SpriteDef{.name = name + "TitleIcon",
                       .parent = panel,
                       .pos = {-190.0f, y, 0.0f},
                       .size = {52.0f, 52.0f},
                       .sprite = icon});
        Make(LabelDef{.name = name + "Title",
                      .parent = panel,
                      .pos = {-150.0f, y, 0.0f},
                      .text = title,
                      .fontSize = 40.0f})
            ->SetAlignment(Platform::Label::Align::Left);
        Platform::Button* button = ScreenKit::AddIconButton({.name = name,
                                                             .parent = panel,
                                                             .pos = {140.0f, y, 0.0f},
                                                             .size = {190.0f, 100.0f},
                                                             .sprite = "Blue_Button"},
                                                            icon, 50.0f);
        // Relies on AddIconButton naming the button's picture Icon. The picture moves left of the
        // middle to make room for the state text at x = 30.
        button->GetNode()->FindChild("Icon")->SetLocalPosition({-42.0f, 3.0f, 0.0f});
        // ON is only the starting text. The sound and music settings aren't read here, so the real
        // state has to be written before the screen is shown.
        state = Make(LabelDef{.name = "State",
                              .parent = button->GetNode(),
                              .pos = {30.0f, 4.0f, 0.0f},
                              .text = "ON",
                              .fontSize = 34.0f});
        return button;
    };
    pause->m_SoundFXButton =
        addSwitch("btn_PauseSoundFX", "SOUND", "Icon_Sound_On", 170.0f, pause->lbl_Sound);
    pause->m_MusicButton = addSwitch("btn_PauseMusic", "MUSIC", "Icon_Music_On", 40.0f, pause->lbl_Music);
    pause->m_ResumeButton = Make(ButtonDef{.name = "btn_PauseResume",
                                           .parent = panel,
                                           .pos = {0.0f, -110.0f, 0.0f},
                                           .size = {420.0f, 110.0f},
                                           .sprite = "Green_Button",
                                           .caption = "RESUME",
                                           .fontSize = 44.0f});
    pause->m_MainMenuButton = Make(ButtonDef{.name = "btn_PauseMainMenu",
                                             .parent = panel,
                                             .pos = {0.0f, -240.0f, 0.0f},
                                             .size = {420.0f, 110.0f},
                                             .sprite = "Red_Button",
                                             .caption = "MAIN MENU",
                                             .fontSize = 44.0f});
    Hide(screen);
    return pause;
}

// Builds the question asked before a match is given up. It only offers the choice: leaving, and
// the loss the text speaks of, are up to whatever answers the two buttons.
HR_LeaveMatchPrompt* MatchScreenBuilders::LeavePrompt(Node& parent) {
    Node* screen = Make(NodeDef{.name = "LeaveMatchPrompt", .parent = &parent});
    // Over the pause screen, whose way out opens it.
    screen->SetDepth(850);
    auto* prompt = screen->AddComponent<HR_LeaveMatchPrompt>();
    ScreenKit::AddShade(*screen, "Shade");
    Node* panel = ScreenKit::AddPanel(
        {.name = "Panel", .parent = screen, .pos = {0.0f, 0.0f, 0.0f}, .size = {580.0f, 460.0f}}, "LEAVING?");
    Make(LabelDef{.name = "lbl_Question",
                  .parent = panel,
                  .pos = {0.0f, 70.0f, 0.0f},
                  .text = "Do you want to leave\nthe match?",
                  .fontSize = 38.0f});
    Make(LabelDef{.name = "lbl_Forfeit",
                  .parent = panel,
                  .pos = {0.0f, -30.0f, 0.0f},
                  .text = "Your opponent wins.",
                  .fontSize = 30.0f,
                  .color = ScreenKit::Gold()});
    // Each of the two buttons reaches from 15 to 235 on its side, which leaves 30 between them and
    // 55 to the panel's edge at 290.
    prompt->m_LeaveButton = Make(ButtonDef{.name = "btn_LeaveMatch",
                                           .parent = panel,
                                           .pos = {-125.0f, -135.0f, 0.0f},
                                           .size = {220.0f, 100.0f},
                                           .sprite = "Red_Button",
                                           .caption = "LEAVE",
                                           .fontSize = 42.0f});
    prompt->m_StayButton = Make(ButtonDef{.name = "btn_StayInMatch",
                                          .parent = panel,
                                          .pos = {125.0f, -135.0f, 0.0f},
                                          .size = {220.0f, 100.0f},
                                          .sprite = "Green_Button",
                                          .caption = "STAY",
                                          .fontSize = 42.0f});
    Hide(screen);
    return prompt;
}

// Builds two alternative panels over one shade: a titled message with two buttons, and a fixed
// explanation with one. Unlike the other builders here it leaves its top node active and switches
// off only the three parts, so each part can be shown by activating it alone.
HR_FTUEPopupScript* MatchScreenBuilders::FtuePopup(Node& parent) {
    Node* host = Make(NodeDef{.name = "FTUEPopup", .parent = &parent});
    host->SetDepth(900);
    auto* popup = host->AddComponent<HR_FTUEPopupScript>();
    popup->m_Bg_OverLay = ScreenKit::AddShade(*host, "btn_FTUEOverlay", 0.55f);

    Node* panel = Make(SpriteDef{.name = "m_FTUEPopups",
                                 .parent = host,
                                 .size = {600.0f, 420.0f},
                                 .sprite = "Panel_Navy_Gold"})
                      ->GetNode();
    popup->m_FTUEPopups = panel;
    popup->lbl_Title = Make(LabelDef{.name = "lbl_Title",
                                     .parent = panel,
                                     .pos = {0.0f, 140.0f, 0.0f},
                                     .text = "",
                                     .fontSize = 48.0f,
                                     .color = ScreenKit::Gold()});
    popup->lbl_Message = Make(LabelDef{
        .name = "lbl_Message", .parent = panel, .pos = {0.0f, 30.0f, 0.0f}, .text = "", .fontSize = 36.0f});
    popup->lbl_Message->SetMaxWidth(540.0f);
    popup->m_PositiveButton = Make(ButtonDef{.name = "btn_FTUEPositive",
                                             .parent = panel,
                                             .pos = {0.0f, -120.0f, 0.0f},
                                             .size = {250.0f, 100.0f},
                                             .sprite = "Green_Button",
                                             .caption = "OK",
                                             .fontSize = 40.0f});
    // The caption labels are kept beside the buttons so their text can be changed for each
    // message; OK and NO are starting values.
    popup->lbl_PositiveButtonTitle = ScreenKit::Caption(popup->m_PositiveButton);
    // Made at the same spot as the positive button, so the two overlap if both are shown as they
    // stand. To offer both, they have to be moved apart: at 250 wide, their centres need more than
    // 250 between them.
    popup->m_NegativeButton = Make(ButtonDef{.name = "btn_FTUENegative",
                                             .parent = panel,
                                             .pos = {0.0f, -120.0f, 0.0f},
                                             .size = {250.0f, 100.0f},
                                             .sprite = "Red_Button",
                                             .caption = "NO",
                                             .fontSize = 40.0f});
    popup->lbl_NegativeButtonTitle = ScreenKit::Caption(popup->m_NegativeButton);

    // Same size and place as the first panel, so only one of the two can be shown at a time
    // without covering the other.
    Node* more = Make(SpriteDef{.name = "m_FTUEMoreInfoPopup",
                                .parent = host,
                                .size = {600.0f, 420.0f},
                                .sprite = "Panel_Navy_Gold"})
                     ->GetNode();
    popup->m_FTUEMoreInfoPopup = more;
    Make(LabelDef{.name = "lbl_MoreInfo",
                  .parent = more,
                  .pos = {0.0f, 50.0f, 0.0f},
                  .text = "Push every bull of the other\nside off the lanes to win!",
                  .fontSize = 34.0f});
    popup->m_MoreInfoPositiveButton = Make(ButtonDef{.name = "btn_FTUEMoreInfoPositive",
                                                     .parent = more,
                                                     .pos = {0.0f, -120.0f, 0.0f},
                                                     .size = {250.0f, 100.0f},
                                                     .sprite = "Green_Button",
                                                     .caption = "OK",
                                                     .fontSize = 40.0f});
    Hide(popup->m_Bg_OverLay->GetNode());
    Hide(panel);
    Hide(more);
    return popup;
}

}  // namespace HornRush
