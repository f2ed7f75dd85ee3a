#include "game/shell/screens/MatchScreenBuilders.h"

#include <string>

#include "game/shell/screens/HR_CardInfoScreen.h"
#include "game/shell/screens/HR_FTUEPopupScript.h"
#include "game/shell/screens/HR_GameOverScript.h"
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
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

using Platform::Color;
using Platform::Node;
using Platform::Vec3;

ScreenAnchor* AddAnchor(Node& parent, const std::string& name, float bottom, float top) {
    Node* node = ScreenKit::Group(parent, name);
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
    Node* card =
        ScreenKit::AddSprite(parent, name, blue ? "ui_screens_vs_card_blue" : "ui_screens_vs_card_red",
                             {360.0f, 440.0f}, at)
            ->GetNode();
    icon = ScreenKit::AddSprite(*card, blue ? "m_BluePlayerIcon" : "m_RedPlayerIcon", "", {},
                                {0.0f, 36.0f, 0.0f})
               ->GetNode();
    label = ScreenKit::AddLabel(*card, blue ? "lbl_BluePlayerName" : "lbl_RedPlayerName", "", 36.0f,
                                {0.0f, -170.0f, 0.0f});
    label->SetMaxWidth(280.0f);  // inside the card's name plate
    return card;
}

// A player's stand of the result screen: crowns, the result word, the avatar on its plinth and the
// name. Drawn upright for blue; red's is turned round by its negative scale, to face its player.
Node* Stand(Node& parent, bool blue, HR_GameOverScript& screen) {
    const std::string team = blue ? "Blue" : "Red";
    Node* stand = ScreenKit::Group(parent, blue ? "m_BluePlayerBase" : "m_RedPlayerBase");
    ScreenKit::AddSprite(*stand, "Plinth", blue ? "ui_screens_stand_blue" : "ui_screens_stand_red",
                         {300.0f, 110.0f}, {0.0f, -12.0f, 0.0f});
    ScreenKit::AddSprite(*stand, "AvatarFrame", blue ? "hud_avatar_frame_blue" : "hud_avatar_frame_red",
                         {164.0f, 164.0f}, {0.0f, 40.0f, 0.0f});
    Node* icon =
        ScreenKit::AddSprite(*stand, "m_" + team + "PlayerIcon", "", {}, {0.0f, 40.0f, 0.0f})->GetNode();
    Platform::Label* name =
        ScreenKit::AddLabel(*stand, "lbl_" + team + "PlayerName", "", 28.0f, {0.0f, -43.0f, 0.0f});
    name->SetMaxWidth(260.0f);
    Platform::Label* status = ScreenKit::AddLabel(*stand, "lbl_" + team + "PlayerStatus", "", 40.0f,
                                                  {0.0f, 188.0f, 0.0f}, ScreenKit::Gold());
    std::vector<Node*>& crowns = blue ? screen.listMyCrownSprite : screen.listOppCrownSprite;
    for (int i = 0; i < 3; ++i) {
        // Left to right as the player sees them, the middle one a little higher.
        const float x = -78.0f + 78.0f * static_cast<float>(i);
        const float y = i == 1 ? 140.0f : 128.0f;
        crowns.push_back(ScreenKit::AddSprite(*stand, team + "Crown_" + std::to_string(i + 1), "Gray_Crown",
                                              {70.0f, 55.0f}, {x, y, 0.0f})
                             ->GetNode());
    }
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
    Node* star = ScreenKit::Group(parent, "m_StarSkeleton");
    ScreenKit::AddSprite(*star, "Glow", "ui_screens_star_glow", {620.0f, 620.0f});
    Node* raysA = ScreenKit::AddSprite(*star, "RaysA", "ui_screens_star_rays_a", {760.0f, 760.0f})->GetNode();
    Node* raysB = ScreenKit::AddSprite(*star, "RaysB", "ui_screens_star_rays_b", {760.0f, 760.0f})->GetNode();
    raysB->SetOpacity(0.2f);
    for (Node* rays : {raysA, raysB}) {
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

HR_VsScreen* MatchScreenBuilders::Versus(Node& parent) {
    Node* screen = ScreenKit::Group(parent, "VsScreen");
    screen->SetDepth(500);
    auto* vs = screen->AddComponent<HR_VsScreen>();
    // Nothing behind the presentation takes a tap.
    ScreenKit::AddShade(*screen, "Blocker", 0.0f);

    vs->BgTopAnchor = AddAnchor(*screen, "BgTopAnchor", 0.5f, 1.0f);
    vs->BgBottomAnchor = AddAnchor(*screen, "BgBottomAnchor", 0.0f, 0.5f);
    vs->BgTop =
        ScreenKit::AddSprite(*vs->BgTopAnchor->GetNode(), "BgTop", "ui_screens_vs_red", {720.0f, 820.0f});
    vs->BgBottom = ScreenKit::AddSprite(*vs->BgBottomAnchor->GetNode(), "BgBottom", "ui_screens_vs_blue",
                                        {720.0f, 820.0f});
    vs->BgBottom->GetNode()->SetDepth(1);

    Node* centre = ScreenKit::Group(*screen, "Centre");
    centre->SetDepth(2);
    vs->vs_screen_Line_left =
        ScreenKit::AddSprite(*centre, "vs_screen_Line_left", "ui_screens_vs_line", {360.0f, 28.0f});
    vs->vs_screen_Line_right =
        ScreenKit::AddSprite(*centre, "vs_screen_Line_right", "ui_screens_vs_line", {360.0f, 28.0f});

    vs->m_RedPlayerContainer = VersusCard(*centre, "m_RedPlayerContainer", false, vs->m_RedPlayerIcon,
                                          vs->lbl_RedPlayerName, {1200.0f, 330.0f, 0.0f});
    vs->m_BluePlayerContainer = VersusCard(*centre, "m_BluePlayerContainer", true, vs->m_BluePlayerIcon,
                                           vs->lbl_BluePlayerName, {-1200.0f, -330.0f, 0.0f});

    Node* logo =
        ScreenKit::AddSprite(*centre, "vs_screen_Logo", "ui_screens_vs_badge", {230.0f, 230.0f})->GetNode();
    logo->SetDepth(3);
    Platform::Label* letters = ScreenKit::AddLabel(*logo, "lbl_Vs", "VS", 100.0f, {0.0f, 4.0f, 0.0f});
    letters->SetOutline(8.0f);
    vs->vs_screen_Logo = logo;

    Node* flash =
        ScreenKit::AddSprite(*screen, "m_WhiteBg", "ui_screens_white", {4000.0f, 4000.0f})->GetNode();
    flash->SetDepth(4);
    flash->SetOpacity(0.0f);
    vs->m_WhiteBg = flash;

    vs->m_BackButton = ScreenKit::AddIconButton(*screen, "btn_VsBack", "Blue_Button", "Icon_Back",
                                                {110.0f, 96.0f}, {-290.0f, 578.0f, 0.0f}, 54.0f);
    vs->m_ReFreshButton =
        ScreenKit::AddIconButton(*screen, "btn_VsRefresh", "Blue_Button", "ui_screens_icon_refresh",
                                 {110.0f, 96.0f}, {290.0f, -580.0f, 0.0f}, 58.0f);
    vs->m_BackButton->GetNode()->SetDepth(5);
    vs->m_ReFreshButton->GetNode()->SetDepth(5);
    Hide(screen);
    return vs;
}

HR_GameOverScript* MatchScreenBuilders::Result(Node& parent, bool tutorial) {
    const std::string prefix = tutorial ? "Tutorial" : "";
    Node* screen = ScreenKit::Group(parent, tutorial ? "TutorialGameOverScreen" : "GameOverScreen");
    screen->SetDepth(600);
    auto* result = screen->AddComponent<HR_GameOverScript>();
    result->isTutorialScreen = tutorial;
    result->textureWin = "ui_screens_result_win";
    result->textureLost = "ui_screens_result_lost";
    ScreenKit::AddShade(*screen, "Shade", 0.35f);

    // After the first tutorial match the screen stands as after a blue win; it is not slid in.
    const float split = 0.6f;
    result->BgTopAnchor = AddAnchor(*screen, "BgTopAnchor", split, 1.0f);
    result->BgBottomAnchor = AddAnchor(*screen, "BgBottomAnchor", 0.0f, split);
    result->BgCenterAnchor = AddAnchor(*screen, "BgCenterAnchor", split, split);
    result->BgTop = ScreenKit::AddSprite(*result->BgTopAnchor->GetNode(), "BgTop", result->textureLost,
                                         {720.0f, result->BgTopAnchor->Height() + 6.0f});
    result->BgBottom =
        ScreenKit::AddSprite(*result->BgBottomAnchor->GetNode(), "BgBottom", result->textureWin,
                             {720.0f, result->BgBottomAnchor->Height() + 6.0f});

    Node* stage = ScreenKit::Group(*screen, "Stage");
    stage->SetDepth(2);
    result->m_StarSkeleton = StarBurst(*stage);
    result->m_StarSkeleton->SetLocalPosition({0.0f, -512.0f, 0.0f});
    result->m_RainSkeleton = ScreenKit::Group(*stage, "m_RainSkeleton");
    Hide(result->m_RainSkeleton);

    Node* red = Stand(*stage, false, *result);
    Node* blue = Stand(*stage, true, *result);
    red->SetLocalScale(-1.2f);
    red->SetLocalPosition({0.0f, 460.0f, 0.0f});
    blue->SetLocalScale(1.8f);
    blue->SetLocalPosition({0.0f, -360.0f, 0.0f});
    result->lbl_BluePlayerStatus->SetText("YOU WIN");
    result->lbl_RedPlayerStatus->SetText("YOU LOSE");

    Node* band = ScreenKit::AddSprite(*result->BgCenterAnchor->GetNode(), "BgCenter",
                                      "ui_screens_result_band", {900.0f, 150.0f})
                     ->GetNode();
    band->SetDepth(3);
    result->BgCenter = band;
    result->lbl_Status = ScreenKit::AddLabel(*band, "lbl_Status", "", 50.0f, {0.0f, 2.0f, 0.0f});
    result->lbl_Status->SetMaxWidth(340.0f);
    result->spr_WinnerBull_Icon =
        ScreenKit::AddSprite(*band, "spr_WinnerBull_Icon", "", {}, {-255.0f, 8.0f, 0.0f})->GetNode();
    result->spr_LostBull_Icon =
        ScreenKit::AddSprite(*band, "spr_LostBull_Icon", "", {}, {255.0f, 8.0f, 0.0f})->GetNode();

    // The buttons keep clear of the screen's bottom edge and of the lowest stand (blue after a loss).
    result->m_ContinueButton =
        ScreenKit::AddButton(*screen, prefix.empty() ? "btn_PlayAgain" : "btn_TutorialPlayAgain",
                             "Green_Button", {300.0f, 86.0f}, {-165.0f, -584.0f, 0.0f}, "PLAY AGAIN", 36.0f);
    result->m_MainMenuButton =
        ScreenKit::AddButton(*screen, prefix.empty() ? "btn_ResultMainMenu" : "btn_TutorialMainMenu",
                             "Blue_Button", {300.0f, 86.0f}, {165.0f, -584.0f, 0.0f}, "MAIN MENU", 36.0f);
    result->m_ContinueButton->GetNode()->SetDepth(4);
    result->m_MainMenuButton->GetNode()->SetDepth(4);
    Hide(screen);
    return result;
}

HR_UnlockCard* MatchScreenBuilders::Unlock(Node& parent) {
    Node* popup = ScreenKit::Group(parent, "UnlockCard");
    popup->SetDepth(700);
    auto* unlock = popup->AddComponent<HR_UnlockCard>();
    unlock->m_Bg_OverLay = ScreenKit::AddShade(*popup, "m_Bg_OverLay", 0.7f)->GetNode();
    Node* base = ScreenKit::Group(*popup, "m_NewCardBase");
    ScreenKit::AddSprite(*base, "Burst", "ui_screens_star_glow", {760.0f, 760.0f}, {0.0f, 40.0f, 0.0f});
    unlock->cardInfoScreen = MenuScreenBuilders::CardInfoPanel(*base, {0.0f, -10.0f, 0.0f});
    ScreenKit::AddSprite(*base, "TitleRibbon", "ui_screens_ribbon", {520.0f, 130.0f}, {0.0f, 350.0f, 0.0f});
    ScreenKit::AddLabel(*base, "lbl_NewCard", "NEW BULL!", 60.0f, {0.0f, 360.0f, 0.0f}, ScreenKit::Gold())
        ->SetOutline(6.0f);
    unlock->m_ClosedButton = ScreenKit::AddButton(*base, "btn_UnlockClose", "Green_Button", {300.0f, 104.0f},
                                                  {0.0f, -400.0f, 0.0f}, "GREAT!", 40.0f);
    unlock->m_NewCardBase = base;
    Hide(unlock->m_Bg_OverLay);
    Hide(base);
    Hide(popup);
    return unlock;
}

HR_PauseScreenScript* MatchScreenBuilders::Pause(Node& parent) {
    Node* screen = ScreenKit::Group(parent, "PauseScreen");
    screen->SetDepth(800);
    auto* pause = screen->AddComponent<HR_PauseScreenScript>();
    ScreenKit::AddShade(*screen, "Shade", 0.65f);
    Node* panel = ScreenKit::AddPanel(*screen, "Panel", {580.0f, 700.0f}, {0.0f, 0.0f, 0.0f}, "PAUSED");
    auto addSwitch = [&](const std::string& name, const std::string& title, const std::string& icon, float y,
                         Platform::Label*& state) {
        ScreenKit::AddSprite(*panel, name + "TitleIcon", icon, {52.0f, 52.0f}, {-190.0f, y, 0.0f});
        ScreenKit::AddLabel(*panel, name + "Title", title, 40.0f, {-150.0f, y, 0.0f})
            ->SetAlignment(Platform::Label::Align::Left);
        Platform::Button* button = ScreenKit::AddIconButton(*panel, name, "Blue_Button", icon,
                                                            {190.0f, 100.0f}, {140.0f, y, 0.0f}, 50.0f);
        button->GetNode()->FindChild("Icon")->SetLocalPosition({-42.0f, 3.0f, 0.0f});
        state = ScreenKit::AddLabel(*button->GetNode(), "State", "ON", 34.0f, {30.0f, 4.0f, 0.0f});
        return button;
    };
    pause->m_SoundFXButton =
        addSwitch("btn_PauseSoundFX", "SOUND", "Icon_Sound_On", 170.0f, pause->lbl_Sound);
    pause->m_MusicButton = addSwitch("btn_PauseMusic", "MUSIC", "Icon_Music_On", 40.0f, pause->lbl_Music);
    pause->m_ResumeButton = ScreenKit::AddButton(*panel, "btn_PauseResume", "Green_Button", {420.0f, 110.0f},
                                                 {0.0f, -110.0f, 0.0f}, "RESUME", 44.0f);
    pause->m_MainMenuButton =
        ScreenKit::AddButton(*panel, "btn_PauseMainMenu", "Red_Button", {420.0f, 110.0f},
                             {0.0f, -240.0f, 0.0f}, "MAIN MENU", 44.0f);
    Hide(screen);
    return pause;
}

HR_FTUEPopupScript* MatchScreenBuilders::FtuePopup(Node& parent) {
    Node* host = ScreenKit::Group(parent, "FTUEPopup");
    host->SetDepth(900);
    auto* popup = host->AddComponent<HR_FTUEPopupScript>();
    popup->m_Bg_OverLay = ScreenKit::AddShade(*host, "btn_FTUEOverlay", 0.55f);

    Node* panel = ScreenKit::AddSprite(*host, "m_FTUEPopups", "Panel_Navy_Gold", {600.0f, 420.0f})->GetNode();
    popup->m_FTUEPopups = panel;
    popup->lbl_Title =
        ScreenKit::AddLabel(*panel, "lbl_Title", "", 48.0f, {0.0f, 140.0f, 0.0f}, ScreenKit::Gold());
    popup->lbl_Message = ScreenKit::AddLabel(*panel, "lbl_Message", "", 36.0f, {0.0f, 30.0f, 0.0f});
    popup->lbl_Message->SetMaxWidth(540.0f);
    popup->m_PositiveButton = ScreenKit::AddButton(*panel, "btn_FTUEPositive", "Green_Button",
                                                   {250.0f, 100.0f}, {0.0f, -120.0f, 0.0f}, "OK", 40.0f);
    popup->lbl_PositiveButtonTitle = ScreenKit::Caption(popup->m_PositiveButton);
    popup->m_NegativeButton = ScreenKit::AddButton(*panel, "btn_FTUENegative", "Red_Button", {250.0f, 100.0f},
                                                   {0.0f, -120.0f, 0.0f}, "NO", 40.0f);
    popup->lbl_NegativeButtonTitle = ScreenKit::Caption(popup->m_NegativeButton);

    Node* more =
        ScreenKit::AddSprite(*host, "m_FTUEMoreInfoPopup", "Panel_Navy_Gold", {600.0f, 420.0f})->GetNode();
    popup->m_FTUEMoreInfoPopup = more;
    ScreenKit::AddLabel(*more, "lbl_MoreInfo", "Push every bull of the other\nside off the lanes to win!",
                        34.0f, {0.0f, 50.0f, 0.0f});
    popup->m_MoreInfoPositiveButton =
        ScreenKit::AddButton(*more, "btn_FTUEMoreInfoPositive", "Green_Button", {250.0f, 100.0f},
                             {0.0f, -120.0f, 0.0f}, "OK", 40.0f);
    Hide(popup->m_Bg_OverLay->GetNode());
    Hide(panel);
    Hide(more);
    return popup;
}

}  // namespace HornRush
