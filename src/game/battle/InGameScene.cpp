#include "game/battle/InGameScene.h"

#include <array>
#include <string>
#include <vector>

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_InGameTutorial.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/battle/InGameTemplates.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ShellTemplates.h"
#include "platform/input/TouchCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/Time.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

namespace {

using Platform::Color;
using Platform::Node;
using Platform::Vec2;
using Platform::Vec3;

// ---- layout numbers (UI units; the view is 720 x 1280, origin at the centre, y up) ------------

// A side's band: the side node sits on the screen edge, its container 15 units inside; band-local
// y grows towards the field. Red's side is turned half round at the top, so both read alike.
constexpr float kSideEdgeY = 640.0f;
constexpr float kContainerY = -15.0f;
// Past the design edge, down to a 9:21 window's edge at any zoom, the full width of a wide one.
constexpr Vec2 kEdgeFillSize{1000.0f, 300.0f};
// How far below a band's (or strip's) rim the fill beneath it stops, clear of the rounded corners.
constexpr float kSideFillInset = 30.0f;
// And how far past its outer end (a band scaled down no longer reaches the design edge).
constexpr float kSideFillOverhang = 60.0f;
constexpr float kBandCentreY = 171.0f;
constexpr Vec2 kBandSize{720.0f, 312.0f};
constexpr float kHandY = 100.0f;
constexpr std::array<float, 4> kHandX = {-160.0f, -28.0f, 104.0f, 236.0f};
constexpr Vec2 kCardSize{120.0f, 150.0f};
constexpr Vec3 kNextCardPos{-298.0f, 96.0f, 0.0f};
constexpr float kNextCardScale = 0.72f;
constexpr float kManaY = 196.0f;
constexpr float kManaBarX = 40.0f;
constexpr Vec2 kManaBarSize{520.0f, 30.0f};
constexpr float kInfoY = 250.0f;
constexpr Vec2 kHealthBarSize{280.0f, 26.0f};
constexpr float kHealthBarX = -110.0f;

// The crown columns stand in the margins beside the field's ends; their anchors sit so that the
// crown bases rest at x = 60.
constexpr Vec3 kBlueCrownAnchor{-381.0f, -225.0f, 0.0f};
constexpr Vec3 kRedCrownAnchor{381.0f, 225.0f, 0.0f};
constexpr float kCrownBaseX = 60.0f;

const Color kGold = Color::FromHex(0xFFC83D);
const Color kWhite = Color::White();

Node* Child(Node* parent, const std::string& name, Vec3 position = {}, int depth = 0) {
    Node* node = parent->AddChild(name);
    node->SetLocalPosition(position);
    node->SetDepth(depth);
    return node;
}

Platform::Sprite* AddSprite(Node* node, const std::string& sprite, Vec2 size) {
    auto* s = node->AddComponent<Platform::Sprite>(sprite);
    if (size.x > 0.0f || size.y > 0.0f) {
        s->SetSize(size);
    }
    return s;
}

Node* SpriteNode(Node* parent, const std::string& name, const std::string& sprite, Vec3 position, Vec2 size,
                 int depth = 0) {
    Node* node = Child(parent, name, position, depth);
    AddSprite(node, sprite, size);
    return node;
}

Platform::Label* LabelNode(Node* parent, const std::string& name, const std::string& text, float fontSize,
                           Vec3 position, Color color = kWhite, int depth = 0) {
    Node* node = Child(parent, name, position, depth);
    auto* label = node->AddComponent<Platform::Label>(text, fontSize);
    label->SetColor(color);
    label->SetOutline(fontSize >= 60.0f ? 6.0f : 3.0f);
    return label;
}

// ---- lanes ---------------------------------------------------------------------------------------

struct LaneParts {
    HR_LaneScript* lane = nullptr;
    Node* blueTarget = nullptr;
    Node* redTarget = nullptr;
    Node* blueHighlight = nullptr;
    Node* redHighlight = nullptr;
};

Node* TouchTarget(Node* lane, const std::string& name, float y) {
    Node* target = Child(lane, name, {0.0f, y, 0.0f}, 3);
    // An empty sprite: a widget the collider sizes itself to, drawing nothing.
    target->AddComponent<Platform::Sprite>()->SetSize(
        {InGameScene::kLaneWidth, InGameScene::kLaneLength / 2.0f});
    target->AddComponent<Platform::TouchCollider>();
    return target;
}

Node* LaneHighlight(Node* lane, const std::string& name) {
    Node* light =
        SpriteNode(lane, name, "lane_highlight", {}, {InGameScene::kLaneWidth, InGameScene::kLaneLength}, 2);
    light->SetOpacity(0.0f);
    light->SetActive(false);
    return light;
}

LaneParts BuildLane(Node* field, int index) {
    const int id = index + 1;
    const float x = (static_cast<float>(index) - 2.0f) * InGameScene::kLaneSpacing;
    Node* node = Child(field, "Lane_" + std::to_string(id), {x, 0.0f, 0.0f}, 1);
    node->AddComponent<Platform::PhysicsWorld>();
    auto* lane = node->AddComponent<HR_LaneScript>();
    lane->iLaneId = id;

    SpriteNode(node, "LaneBg", "lane_dirt", {}, {InGameScene::kLaneWidth, InGameScene::kLaneLength}, 0);
    SpriteNode(node, "BlueEnd", "lane_end_blue", {0.0f, -300.0f, 0.0f}, {118.0f, 31.0f}, 1);
    SpriteNode(node, "RedEnd", "lane_end_red", {0.0f, 300.0f, 0.0f}, {118.0f, 31.0f}, 1);
    lane->tr_MyCollider = Child(node, "tr_MyCollider", {0.0f, -InGameScene::kEndMarkerY, 0.0f});
    lane->tr_OppCollider = Child(node, "tr_OppCollider", {0.0f, InGameScene::kEndMarkerY, 0.0f});

    lane->m_MyDamageHeightLight =
        SpriteNode(node, "m_MyDamageHeightLight", "lane_damage_glow",
                   {0.0f, -2.0f * InGameScene::kEndMarkerY - 30.0f, 0.0f}, {130.0f, 90.0f}, 3);
    lane->m_OppDamageHeightLight =
        SpriteNode(node, "m_OppDamageHeightLight", "lane_damage_glow",
                   {0.0f, 2.0f * InGameScene::kEndMarkerY + 30.0f, 0.0f}, {130.0f, 90.0f}, 3);
    lane->m_MyDamageHeightLight->SetActive(false);
    lane->m_OppDamageHeightLight->SetActive(false);

    LaneParts parts;
    parts.lane = lane;
    parts.blueHighlight = LaneHighlight(node, "MyLaneHighlight-" + std::to_string(id));
    parts.redHighlight = LaneHighlight(node, "OppLaneHighlight-" + std::to_string(id));
    parts.blueTarget =
        TouchTarget(node, "MyCollider-" + std::to_string(id), -InGameScene::kLaneLength / 4.0f);
    parts.redTarget = TouchTarget(node, "OppCollider-" + std::to_string(id), InGameScene::kLaneLength / 4.0f);

    lane->m_Arrow = SpriteNode(node, "m_Arrow", "lane_arrow", {0.0f, -260.0f, 0.0f}, {56.0f, 88.0f}, 6);
    lane->m_Arrow->SetOpacity(0.0f);

    Node* noSpace = SpriteNode(node, "m_NoMoreSpaceBg", "lane_nospace", {}, {150.0f, 41.0f}, 9);
    LabelNode(noSpace, "lbl_NoMoreSpace", "No space!", 24.0f, {10.0f, 0.0f, 0.0f}, kWhite, 1);
    noSpace->SetActive(false);
    lane->m_NoMoreSpaceBg = noSpace;

    Node* badge = SpriteNode(node, "tr_WeightBg", "lane_badge", {50.0f, 0.0f, 0.0f}, {62.0f, 72.0f}, 8);
    lane->lbl_OppWeight = LabelNode(badge, "lbl_OppWeight", "0", 24.0f, {0.0f, 14.0f, 0.0f}, kWhite, 1);
    lane->lbl_MyWeight = LabelNode(badge, "lbl_MyWeight", "0", 24.0f, {0.0f, -12.0f, 0.0f}, kWhite, 1);
    badge->SetActive(false);
    lane->tr_WeightBg = badge;

    lane->pfb_Bull = InGameTemplates::Bull();
    lane->pfb_DamageText = InGameTemplates::DamageText();
    return parts;
}

// ---- a side's band -------------------------------------------------------------------------------

HR_SlotScript* BuildSlot(Node* parent, const std::string& name, Vec3 position, HR_PlayerScript* side,
                         bool isNext) {
    Node* node = Child(parent, name, position, 0);
    auto* slot = node->AddComponent<HR_SlotScript>();
    slot->owner = side;
    slot->isNextCardSlot = isNext;
    SpriteNode(node, "EmptySlot", "card_slot_empty", {}, kCardSize, 1);
    if (!isNext) {
        // The finger's target for taps and drags on the card.
        node->AddComponent<Platform::TouchCollider>(kCardSize);
    }

    Node* face = SpriteNode(node, "m_Card", "card_slot_empty", {}, kCardSize, 7);
    slot->m_Card = face;
    Node* filler = SpriteNode(face, "m_Card_Filler", "card_filler", {}, kCardSize, 1);
    auto* veil = filler->GetComponent<Platform::Sprite>();
    veil->SetFill(Platform::FillMode::Vertical);
    veil->SetFillInverted(true);
    slot->m_Card_Filler = filler;

    Node* leaf = SpriteNode(face, "m_Leaf", "card_mana_leaf", {-44.0f, 56.0f, 0.0f}, {36.0f, 43.0f}, 9);
    slot->m_Leaf = leaf;
    slot->lbl_Mana = LabelNode(face, "lbl_Mana", "0", 28.0f, {-44.0f, 52.0f, 0.0f}, kWhite, 10);

    if (!isNext) {
        slot->stpr_Arrow =
            SpriteNode(face, "stpr_Arrow", "card_arrow", {0.0f, 96.0f, 0.0f}, {30.0f, 28.0f}, 6);
        slot->stpr_Arrow->SetActive(false);
        slot->stpr_CardInfo =
            SpriteNode(face, "stpr_CardInfo", "card_info", {0.0f, -62.0f, 0.0f}, {76.0f, 32.0f}, 7);
        slot->stpr_CardInfo->SetActive(false);
        slot->stpr_Damage_Icon = SpriteNode(face, "stpr_Damage_Icon", "card_damage_icon",
                                            {-36.0f, -62.0f, 0.0f}, {26.0f, 26.0f}, 8);
        slot->lbl_Damage = LabelNode(face, "lbl_Damage", "0", 24.0f, {-8.0f, -62.0f, 0.0f}, kWhite, 9);
    }
    return slot;
}

struct SideBuild {
    HR_PlayerScript* side = nullptr;
    Node* container = nullptr;
    std::vector<Node*> sideFills;
};

SideBuild BuildSide(Node* parent, bool blue, bool redStrip) {
    Node* node =
        Child(parent, blue ? "BluePlayer" : "RedPlayer", {0.0f, blue ? -kSideEdgeY : kSideEdgeY, 0.0f}, 40);
    if (!blue) {
        node->SetLocalScale({-1.0f, -1.0f, 1.0f});
    }
    auto* side = node->AddComponent<HR_PlayerScript>();
    side->isBlueTeam = blue;
    const std::string team = blue ? "blue" : "red";
    SideBuild result;
    result.side = side;

    Node* container = Child(node, blue ? "m_My_Container" : "m_Opp_Container", {0.0f, kContainerY, 0.0f});
    side->m_Opp_Container = container;
    result.container = container;

    // The hand and the band behind it.
    Node* deck = Child(container, "m_DeckCards");
    side->m_DeckCards = deck;
    Node* band = SpriteNode(deck, "Band", "hud_band", {0.0f, kBandCentreY, 0.0f}, kBandSize, 0);
    // Beneath the band, below its rounded top: seen only beside a band scaled down on a tall window,
    // and shown only then (the match controller switches it on; elsewhere it would be drawn unseen).
    result.sideFills.push_back(SpriteNode(
        band, "BandSideFill", "hud_edge_fill", {0.0f, -(kSideFillInset + kSideFillOverhang) / 2.0f, 0.0f},
        {kBandSize.x, kBandSize.y - kSideFillInset + kSideFillOverhang}, -1));
    for (std::size_t i = 0; i < kHandX.size(); ++i) {
        side->listSlots.push_back(
            BuildSlot(deck, "HandSlot_" + std::to_string(i + 1), {kHandX[i], kHandY, 0.0f}, side, false));
    }
    if (redStrip) {
        // Without its hand the opponent keeps a slim strip behind its name and health.
        Node* strip = SpriteNode(container, "InfoStrip", "hud_strip", {0.0f, kInfoY + 40.0f, 0.0f},
                                 {720.0f, 110.0f}, 0);
        // As beneath the band; the strip's rounded rim is its lower end.
        result.sideFills.push_back(SpriteNode(strip, "StripSideFill", "hud_edge_fill",
                                              {0.0f, (kSideFillInset + kSideFillOverhang) / 2.0f, 0.0f},
                                              {720.0f, 110.0f - kSideFillInset + kSideFillOverhang}, -1));
    }

    Node* next = Child(container, "m_NextCardSlot", kNextCardPos, 1);
    next->SetLocalScale(kNextCardScale);
    side->m_NextCardSlot = next;
    side->m_NextCardSlotScript = BuildSlot(next, "NextSlot", {}, side, true);
    Node* tag = SpriteNode(next, "NextTag", "card_next_tag", {0.0f, 88.0f, 0.0f}, {74.0f, 28.0f}, 20);
    LabelNode(tag, "lbl_Next", "NEXT", 22.0f, {}, Color::FromHex(0x161B33), 1)->SetOutline(0.0f);

    // Mana.
    Node* mana = Child(container, "m_ManaBg", {0.0f, kManaY, 0.0f}, 2);
    side->m_ManaBg = mana;
    SpriteNode(mana, "ManaBarBg", "mana_bar_bg", {kManaBarX, 0.0f, 0.0f}, kManaBarSize, 0);
    Node* fill = SpriteNode(mana, "ManaBarFill", "mana_bar_fill", {kManaBarX, 0.0f, 0.0f}, kManaBarSize, 1);
    side->manaBar = fill->AddComponent<Platform::ProgressBar>(fill->GetComponent<Platform::Sprite>());
    SpriteNode(mana, "ManaTicks", "mana_bar_ticks", {kManaBarX, 0.0f, 0.0f}, kManaBarSize, 2);
    Node* marker =
        SpriteNode(mana, "spr_ManaRequiredThatCard", "mana_cost_marker",
                   {kManaBarX - kManaBarSize.x / 2.0f + 50.0f, 0.0f, 0.0f}, {100.0f, kManaBarSize.y}, 3);
    marker->SetActive(false);
    side->spr_ManaRequiredThatCard = marker;
    Node* drop = SpriteNode(mana, "ManaDrop", "mana_drop", {-262.0f, 2.0f, 0.0f}, {46.0f, 55.0f}, 4);
    side->lbl_ManaCount = LabelNode(drop, "lbl_ManaCount", "0", 30.0f, {0.0f, -4.0f, 0.0f}, kWhite, 1);

    // Name, avatar, health and crowns.
    Node* info = Child(container, "Info", {0.0f, kInfoY, 0.0f}, 3);
    Node* avatar =
        SpriteNode(info, "AvatarFrame", "hud_avatar_frame_" + team, {-318.0f, 0.0f, 0.0f}, {64.0f, 64.0f}, 0);
    Node* iconScale = Child(avatar, "IconScale", {}, 1);
    iconScale->SetLocalScale(0.52f);
    Node* icon = SpriteNode(iconScale, "m_PlayerIcon", "UserIcon_1", {}, {100.0f, 100.0f}, 0);
    auto& shake = Platform::TweenPosition::Begin(*icon, 0.05f, {6.0f, 0.0f, 0.0f});
    shake.from = Vec3::Zero();
    shake.style = Platform::Tweener::Style::PingPong;
    shake.loops = 3;
    shake.SetEnabled(false);
    side->m_PlayerIcon = icon;

    side->lbl_PlayerName = LabelNode(info, "lbl_PlayerName", "", 24.0f, {-178.0f, 22.0f, 0.0f}, kWhite, 1);
    side->lbl_PlayerName->SetMaxWidth(200.0f);

    Node* bar = Child(info, "HealthBar", {kHealthBarX, -10.0f, 0.0f}, 1);
    SpriteNode(bar, "HealthBarBg", "hp_bar_bg", {}, kHealthBarSize, 0);
    Node* track = SpriteNode(bar, "sprt_Health", "hp_bar_fill_" + team, {}, kHealthBarSize, 1);
    track->GetComponent<Platform::Sprite>()->SetFill(Platform::FillMode::Horizontal);
    track->SetOpacity(0.35f);
    side->sprt_Health = track;
    Node* white = SpriteNode(bar, "spr_HealthWhiteFiller", "hp_bar_white", {}, kHealthBarSize, 2);
    white->GetComponent<Platform::Sprite>()->SetFill(Platform::FillMode::Horizontal);
    side->spr_HealthWhiteFiller = white;
    Node* healthFill = SpriteNode(bar, "HealthFill", "hp_bar_fill_" + team, {}, kHealthBarSize, 3);
    side->healthBar =
        healthFill->AddComponent<Platform::ProgressBar>(healthFill->GetComponent<Platform::Sprite>());
    Node* shine = SpriteNode(bar, "sprt_HealtShine", "hp_bar_shine", {}, kHealthBarSize, 4);
    shine->GetComponent<Platform::Sprite>()->SetFill(Platform::FillMode::Horizontal);
    side->sprt_HealtShine = shine;
    SpriteNode(bar, "HealthFrame", "hp_bar_frame", {}, kHealthBarSize, 5);
    constexpr std::array<float, 3> segmentX = {-93.0f, 0.0f, 93.0f};
    for (std::size_t i = 0; i < segmentX.size(); ++i) {
        Node* fx = SpriteNode(bar, "HealthDestroyAnim_" + std::to_string(i), "hp_break_fx",
                              {segmentX[i], 0.0f, 0.0f}, {90.0f, 49.0f}, 6);
        fx->SetActive(false);
        side->HealthDestroyAnim[i] = fx;
    }
    Node* glow = SpriteNode(bar, "m_HealthOuterBg", "hp_outer_glow", {}, {312.0f, 58.0f}, 7);
    glow->SetActive(false);
    side->m_HealthOuterBg = glow;
    Node* arrow = SpriteNode(bar, "m_TutorialArrow", "tut_arrow", {0.0f, 58.0f, 0.0f}, {40.0f, 47.0f}, 8);
    arrow->SetActive(false);
    side->m_TutorialArrow = arrow;
    side->lbl_HealthCount =
        LabelNode(info, "lbl_HealthCount", "100%", 24.0f, {70.0f, -10.0f, 0.0f}, kWhite, 2);

    Node* crowns = SpriteNode(info, "CrownCounter", "hud_crown", {140.0f, -6.0f, 0.0f}, {40.0f, 36.0f}, 2);
    side->lbl_CrownCount = LabelNode(crowns, "lbl_CrownCount", "0", 34.0f, {34.0f, 0.0f, 0.0f}, kGold, 1);

    if (blue) {
        Node* finger = SpriteNode(container, "m_FingerEffefct", "fx_tap_ring", {kHandX[0], kHandY, 0.0f},
                                  {80.0f, 80.0f}, 30);
        finger->SetActive(false);
        side->m_FingerEffefct = finger;
    }
    return result;
}

// ---- crowns beside the field ---------------------------------------------------------------------

Node* BuildCrownColumn(Node* field, bool blue, std::vector<Node*>& crowns, Node*& flag) {
    Node* anchor = Child(field, blue ? "BlueCrownAnchor" : "RedCrownAnchor",
                         blue ? kBlueCrownAnchor : kRedCrownAnchor, 4);
    if (!blue) {
        anchor->SetLocalScale({-1.0f, 1.0f, 1.0f});
    }
    const std::string team = blue ? "blue" : "red";
    Node* base = SpriteNode(anchor, blue ? "m_My_CrownBase" : "m_Opp_CrownBase", "hud_crown_column_" + team,
                            {kCrownBaseX, 0.0f, 0.0f}, {54.0f, 176.0f}, 0);
    // Crown 0 is the one nearest the middle of the field: the first one taken.
    const float toward = blue ? 1.0f : -1.0f;
    for (int i = 0; i < 3; ++i) {
        crowns.push_back(SpriteNode(base, "Crown_" + std::to_string(i), "hud_crown",
                                    {0.0f, toward * (58.0f - 58.0f * static_cast<float>(i)) + 4.0f, 0.0f},
                                    {44.0f, 40.0f}, 1));
    }
    flag = SpriteNode(anchor, blue ? "m_Blue_flag" : "m_Red_flag", "hud_flag_" + team,
                      {kCrownBaseX + 4.0f, toward * 128.0f, 0.0f}, {40.0f, 56.0f}, 1);
    return base;
}

// ---- the match HUD and the tutorial's elements ---------------------------------------------------

void BuildHud(Node* root, HR_InGameManager& manager, bool twoPlayers) {
    Node* hud = Child(root, "HUD", {}, 60);

    Node* timer =
        SpriteNode(hud, "m_GameTimerBg", "hud_timer_bg",
                   twoPlayers ? Vec3{-318.0f, 0.0f, 0.0f} : Vec3{0.0f, 478.0f, 0.0f}, {170.0f, 58.0f}, 0);
    if (twoPlayers) {
        timer->SetLocalScale(0.5f);
    }
    manager.m_GameTimerBg = timer;
    manager.lbl_GameTimer = LabelNode(timer, "lbl_GameTimer", "01:45", 34.0f, {16.0f, 0.0f, 0.0f}, kWhite, 1);

    Node* pause =
        SpriteNode(hud, "m_PauseButton", "hud_pause",
                   twoPlayers ? Vec3{322.0f, 0.0f, 0.0f} : Vec3{300.0f, 478.0f, 0.0f}, {60.0f, 60.0f}, 1);
    pause->AddComponent<Platform::Button>();
    manager.m_PauseButton = pause;

    Platform::Label* countDown = LabelNode(hud, "lbl_CountDown", "3", 160.0f, {0.0f, 30.0f, 0.0f}, kGold, 10);
    countDown->SetOutline(8.0f);
    countDown->GetNode()->SetActive(false);
    manager.lbl_CountDown = countDown;

    Node* banners = Child(hud, "Banners", {}, 12);
    manager.lbl_YourGameStatusText =
        LabelNode(banners, "lbl_YourGameStatusText", "", 100.0f, {-900.0f, -150.0f, 0.0f}, kWhite);
    manager.lbl_YourGameStatusText->SetOutline(8.0f);
    manager.lbl_YourGameStatusText->GetNode()->SetActive(false);
    Node* oppBanner = Child(banners, "OppBanner", {}, 0);
    manager.lbl_OppGameStatusText = LabelNode(oppBanner, "lbl_OppGameStatusText", "", 100.0f,
                                              {900.0f, 150.0f, 0.0f}, Color::FromHex(0xFF8A8D));
    // The red player reads its own banner from the top when two share the device. Only the label
    // turns round: its slide positions stay in the screen's frame, so it lands in red's half.
    if (twoPlayers) {
        manager.lbl_OppGameStatusText->GetNode()->SetLocalScale({-1.0f, -1.0f, 1.0f});
    }
    manager.lbl_OppGameStatusText->SetOutline(8.0f);
    manager.lbl_OppGameStatusText->GetNode()->SetActive(false);
    // A dark ribbon travels behind each banner so it reads over the field.
    for (Platform::Label* banner : {manager.lbl_YourGameStatusText, manager.lbl_OppGameStatusText}) {
        SpriteNode(banner->GetNode(), "Ribbon", "hud_banner", {}, {760.0f, 170.0f}, -1);
    }

    Platform::Label* region =
        LabelNode(hud, "lbl_ConnectedRegion", "Region: local", 22.0f, {0.0f, 420.0f, 0.0f}, kWhite, 2);
    region->GetNode()->SetActive(false);
    manager.lbl_ConnectedRegion = region->GetNode();

    // Tutorial: header, banner text, power-card lesson and the hand.
    Node* tutorial = Child(root, "Tutorial", {}, 70);
    Node* header =
        SpriteNode(tutorial, "m_TutorialHeaderBg", "tut_header_bg", {0.0f, 470.0f, 0.0f}, {720.0f, 96.0f}, 0);
    LabelNode(header, "lbl_TutorialHeader", "TUTORIAL", 40.0f, {0.0f, 12.0f, 0.0f}, kGold, 1);
    manager.m_TutorialHeaderBg = header;
    Platform::Label* tutorialText =
        LabelNode(tutorial, "lbl_TutorialText", "", 60.0f, {-900.0f, 100.0f, 0.0f}, kWhite, 2);
    tutorialText->GetNode()->SetActive(false);
    manager.lbl_TutorialText = tutorialText;
    Node* powerHint =
        // Above the player's panel (not over the name and health bar); the lesson moves it over the
        // power card's slot.
        SpriteNode(tutorial, "m_PowerCard", "tut_power_hint", {kHandX[0], -276.0f, 0.0f}, {420.0f, 120.0f},
                   3);
    LabelNode(powerHint, "lbl_PowerCardHint", "Play the power card!", 34.0f, {0.0f, 14.0f, 0.0f}, kWhite, 1);
    powerHint->SetActive(false);
    manager.m_PowerCard = powerHint;

    Node* hand = Child(tutorial, "dragDropHand", {}, 20);
    SpriteNode(hand, "m_FingerTapCardSelectd", "Tutorial_card_stroke_a", {1.0f, -10.0f, 0.0f},
               {130.0f, 160.0f}, 0)
        ->SetActive(false);
    SpriteNode(hand, "m_FingerTapEffect", "fx_tap_ring", {}, {80.0f, 80.0f}, 1)->SetActive(false);
    SpriteNode(hand, "m_FingerTap", "Tutorial_Hand_a", {60.0f, 55.0f, 0.0f}, {80.0f, 112.0f}, 2)
        ->SetActive(false);
    hand->SetActive(false);
    manager.dragDropHand = hand;

    // The pause screen's place; the pause screen itself comes with the screens around the battle.
    Node* pauseScreen = SpriteNode(root, "m_PauseScreen", "hud_dim", {}, {1000.0f, 2000.0f}, 90);
    LabelNode(pauseScreen, "lbl_Paused", "PAUSED", 90.0f, {0.0f, 60.0f, 0.0f}, kGold, 1);
    LabelNode(pauseScreen, "lbl_TapToResume", "Tap to resume", 40.0f, {0.0f, -40.0f, 0.0f}, kWhite, 1);
    pauseScreen->AddComponent<Platform::Button>();
    pauseScreen->SetActive(false);
    manager.m_PauseScreen = pauseScreen;
}

std::vector<InGameScene::Extension>& Extensions() {
    static std::vector<InGameScene::Extension> extensions;
    return extensions;
}

}  // namespace

void InGameScene::AddExtension(Extension extension) {
    Extensions().push_back(std::move(extension));
}

void InGameScene::Build(Platform::World& world) {
    ShellTemplates::AddInitializer(world);

    const bool tutorial = PlayerProfile::isTutorailMode();
    const bool twoPlayers = !tutorial && !PlayerProfile::isAIMode && !PlayerProfile::isLiveMode;

    Node* root = world.CreateNode("UI Root");
    auto* uiRoot = root->AddComponent<Platform::UIRoot>(1280.0f);

    Node* managerNode = world.CreateNode("HR_InGameManager");
    auto* manager = managerNode->AddComponent<HR_InGameManager>();
    manager->m_UIRoot = uiRoot;

    // The field: grass, five lanes and the crown columns.
    Node* field = Child(root, "Field", {}, 0);
    SpriteNode(field, "FieldBg", "field_bg", {}, {800.0f, 1422.0f}, 0);
    std::vector<LaneParts> lanes;
    for (int i = 0; i < kLanes; ++i) {
        lanes.push_back(BuildLane(field, i));
    }
    manager->m_My_CrownBase =
        BuildCrownColumn(field, true, manager->listBluePlayerCrown, manager->m_Blue_flag);
    manager->m_Opp_CrownBase =
        BuildCrownColumn(field, false, manager->listRedPlayerCrown, manager->m_Red_flag);
    // Lane lock shades over the two outer lanes on each side.
    manager->m_LaneLock_OverLay_Left =
        SpriteNode(field, "m_LaneLock_OverLay_Left", "lane_lock_shade", {-1.5f * kLaneSpacing, 0.0f, 0.0f},
                   {246.0f, kLaneLength}, 20);
    manager->m_LaneLock_OverLay_Right =
        SpriteNode(field, "m_LaneLock_OverLay_Right", "lane_lock_shade", {1.5f * kLaneSpacing, 0.0f, 0.0f},
                   {246.0f, kLaneLength}, 20);

    // The two sides.
    const bool redStrip = tutorial || PlayerProfile::isAIMode || PlayerProfile::isLiveMode;
    SideBuild blue = BuildSide(root, true, false);
    SideBuild red = BuildSide(root, false, redStrip);
    for (const LaneParts& lane : lanes) {
        blue.side->listLanes.push_back(lane.blueTarget);
        blue.side->listLaneHeightLight.push_back(lane.blueHighlight);
        red.side->listLanes.push_back(lane.redTarget);
        red.side->listLaneHeightLight.push_back(lane.redHighlight);
    }
    // On a window taller than 9:16 the view shows more than the design height; the bands carry
    // on past the design edges to the window's edges instead of ending in the field's grass.
    for (const float edge : {-kSideEdgeY, kSideEdgeY}) {
        SpriteNode(root, edge < 0.0f ? "EdgeFill_Bottom" : "EdgeFill_Top", "hud_edge_fill",
                   {0.0f, edge + (edge < 0.0f ? -kEdgeFillSize.y : kEdgeFillSize.y) / 2.0f, 0.0f},
                   kEdgeFillSize, 39);
    }
    manager->PlayerScript = blue.side;
    manager->OpponentScript = red.side;
    manager->m_My_Container = blue.container;
    manager->m_Opp_Container = red.container;
    for (const SideBuild* built : {&blue, &red}) {
        for (Node* fill : built->sideFills) {
            fill->SetActive(false);
            manager->listBandSideFills.push_back(fill);
        }
    }

    BuildHud(root, *manager, twoPlayers);
    // Until the pause screen arrives, a tap on the veil resumes.
    Node* pauseScreen = manager->m_PauseScreen;
    manager->pauseScreenResume = [pauseScreen] {
        Platform::Time::SetTimeScale(1.0f);
        pauseScreen->SetActive(false);
    };
    if (auto* button = pauseScreen->GetComponent<Platform::Button>()) {
        button->OnTap.Add([manager] {
            if (manager->pauseScreenResume) {
                manager->pauseScreenResume();
            }
        });
    }

    HR_InGameTutorial::Attach(world, *manager);
    for (const Extension& extension : Extensions()) {
        extension(world, *manager);
    }
}

void InGameScene::Register() {
    Platform::SceneRegistry::Register(kName, [](Platform::World& world) { Build(world); });
}

}  // namespace HornRush
