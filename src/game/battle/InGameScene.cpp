#include "game/battle/InGameScene.h"

#include <array>
#include <string>
#include <vector>

#include "game/battle/FieldView.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_InGameTutorial.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_ReplayViewer.h"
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
#include "platform/ui/NodeDef.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

namespace {

using Platform::Color;
using Platform::LabelDef;
using Platform::Node;
using Platform::NodeDef;
using Platform::SpriteDef;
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
// The opponent's strip behind its name and health: from above the screen's edge down to below the
// health row, so the crowns, percentage and bar sit on the navy above its gold rim.
constexpr float kInfoStripTop = kInfoY + 95.0f;
constexpr float kInfoStripBottom = kInfoY - 44.0f;
constexpr Vec2 kInfoStripSize{720.0f, kInfoStripTop - kInfoStripBottom};
// Numbers on the mana drops keep inside them, "10" too.
constexpr float kManaDropTextWidth = 34.0f;
constexpr float kCardManaTextWidth = 26.0f;
// A lane's "No space!" pill: its sign fills the left quarter (43 of 190 drawing units).
constexpr Vec2 kNoSpacePillSize{170.0f, 44.0f};
constexpr float kNoSpaceSignRight = -kNoSpacePillSize.x / 2.0f + kNoSpacePillSize.x * 43.0f / 190.0f;
constexpr float kNoSpaceTextRight = kNoSpacePillSize.x / 2.0f - 12.0f;
constexpr float kNoSpaceTextX = (kNoSpaceSignRight + kNoSpaceTextRight) / 2.0f;
constexpr float kNoSpaceTextWidth = kNoSpaceTextRight - kNoSpaceSignRight - 8.0f;
constexpr Vec2 kHealthBarSize{280.0f, 26.0f};
constexpr float kHealthBarX = -110.0f;

// The crown columns stand in the margins beside the field's ends; their anchors sit so that the
// crown bases rest at x = 60.
constexpr Vec3 kBlueCrownAnchor{-381.0f, -225.0f, 0.0f};
constexpr Vec3 kRedCrownAnchor{381.0f, 225.0f, 0.0f};
constexpr float kCrownBaseX = 60.0f;

const Color kGold = Color::FromHex(0xFFC83D);

// The battle's big numbers and banners carry a heavier outline than the screens' titles: they are
// read over the moving field.
constexpr float kBannerOutline = 6.0f;

// ---- lanes ---------------------------------------------------------------------------------------

struct LaneParts {
    HR_LaneScript* lane = nullptr;
    Node* blueTarget = nullptr;
    Node* redTarget = nullptr;
    Node* blueHighlight = nullptr;
    Node* redHighlight = nullptr;
};

Node* TouchTarget(Node* lane, const std::string& name, float y) {
    Node* target = Make(NodeDef{.name = name, .parent = lane, .pos = {0.0f, y, 0.0f}, .depth = 3});
    // An empty sprite: a widget the collider sizes itself to, drawing nothing.
    target->AddComponent<Platform::Sprite>()->SetSize(
        {InGameScene::kLaneWidth, InGameScene::kLaneLength / 2.0f});
    target->AddComponent<Platform::TouchCollider>();
    return target;
}

Node* LaneHighlight(Node* lane, const std::string& name) {
    Node* light = Make(SpriteDef{.name = name,
                                 .parent = lane,
                                 .size = {InGameScene::kLaneWidth, InGameScene::kLaneLength},
                                 .depth = 2,
                                 .sprite = "lane_highlight"})
                      ->GetNode();
    light->SetOpacity(0.0f);
    light->SetActive(false);
    return light;
}

// A lane's ground: the dirt, its two coloured ends, the points where bulls score and the glows
// that flash there.
void BuildLaneGround(Node* node, HR_LaneScript* lane) {
    Make(SpriteDef{.name = "LaneBg",
                   .parent = node,
                   .size = {InGameScene::kLaneWidth, InGameScene::kLaneLength},
                   .sprite = "lane_dirt"});
    Make(SpriteDef{.name = "BlueEnd",
                   .parent = node,
                   .pos = {0.0f, -300.0f, 0.0f},
                   .size = {118.0f, 31.0f},
                   .depth = 1,
                   .sprite = "lane_end_blue"});
    Make(SpriteDef{.name = "RedEnd",
                   .parent = node,
                   .pos = {0.0f, 300.0f, 0.0f},
                   .size = {118.0f, 31.0f},
                   .depth = 1,
                   .sprite = "lane_end_red"});
    lane->tr_MyCollider = Make(
        NodeDef{.name = "tr_MyCollider", .parent = node, .pos = {0.0f, -InGameScene::kEndMarkerY, 0.0f}});
    lane->tr_OppCollider = Make(
        NodeDef{.name = "tr_OppCollider", .parent = node, .pos = {0.0f, InGameScene::kEndMarkerY, 0.0f}});

    lane->m_MyDamageHeightLight =
        Make(SpriteDef{.name = "m_MyDamageHeightLight",
                       .parent = node,
                       .pos = {0.0f, -2.0f * InGameScene::kEndMarkerY - 30.0f, 0.0f},
                       .size = {130.0f, 90.0f},
                       .depth = 3,
                       .sprite = "lane_damage_glow"})
            ->GetNode();
    lane->m_OppDamageHeightLight =
        Make(SpriteDef{.name = "m_OppDamageHeightLight",
                       .parent = node,
                       .pos = {0.0f, 2.0f * InGameScene::kEndMarkerY + 30.0f, 0.0f},
                       .size = {130.0f, 90.0f},
                       .depth = 3,
                       .sprite = "lane_damage_glow"})
            ->GetNode();
    lane->m_MyDamageHeightLight->SetActive(false);
    lane->m_OppDamageHeightLight->SetActive(false);
}

// What a lane shows over its bulls: the placement arrow, the "No space!" pill and the weight badge.
void BuildLaneSigns(Node* node, HR_LaneScript* lane) {
    lane->m_Arrow = Make(SpriteDef{.name = "m_Arrow",
                                   .parent = node,
                                   .pos = {0.0f, -260.0f, 0.0f},
                                   .size = {56.0f, 88.0f},
                                   .depth = 6,
                                   .sprite = "lane_arrow"})
                        ->GetNode();
    lane->m_Arrow->SetOpacity(0.0f);

    // The text takes the pill's part right of its no-entry sign.
    Node* noSpace = Make(SpriteDef{.name = "m_NoMoreSpaceBg",
                                   .parent = node,
                                   .size = kNoSpacePillSize,
                                   .depth = 9,
                                   .sprite = "lane_nospace"})
                        ->GetNode();
    Make(LabelDef{.name = "lbl_NoMoreSpace",
                  .parent = noSpace,
                  .pos = {kNoSpaceTextX, 0.0f, 0.0f},
                  .depth = 1,
                  .text = "No space!",
                  .fontSize = 24.0f,
                  .maxWidth = kNoSpaceTextWidth});
    noSpace->SetActive(false);
    lane->m_NoMoreSpaceBg = noSpace;

    Node* badge = Make(SpriteDef{.name = "tr_WeightBg",
                                 .parent = node,
                                 .pos = {50.0f, 0.0f, 0.0f},
                                 .size = {62.0f, 72.0f},
                                 .depth = 8,
                                 .sprite = "lane_badge"})
                      ->GetNode();
    lane->lbl_OppWeight = Make(LabelDef{.name = "lbl_OppWeight",
                                        .parent = badge,
                                        .pos = {0.0f, 14.0f, 0.0f},
                                        .depth = 1,
                                        .text = "0",
                                        .fontSize = 24.0f});
    lane->lbl_MyWeight = Make(LabelDef{.name = "lbl_MyWeight",
                                       .parent = badge,
                                       .pos = {0.0f, -12.0f, 0.0f},
                                       .depth = 1,
                                       .text = "0",
                                       .fontSize = 24.0f});
    badge->SetActive(false);
    lane->tr_WeightBg = badge;
}

LaneParts BuildLane(Node* field, int index, bool turned) {
    const int id = index + 1;
    const float x = (static_cast<float>(index) - 2.0f) * InGameScene::kLaneSpacing;
    Node* node = Make(
        NodeDef{.name = "Lane_" + std::to_string(id), .parent = field, .pos = {x, 0.0f, 0.0f}, .depth = 1});
    node->AddComponent<Platform::PhysicsWorld>();
    auto* lane = node->AddComponent<HR_LaneScript>();
    lane->iLaneId = id;

    BuildLaneGround(node, lane);

    LaneParts parts;
    parts.lane = lane;
    parts.blueHighlight = LaneHighlight(node, "MyLaneHighlight-" + std::to_string(id));
    parts.redHighlight = LaneHighlight(node, "OppLaneHighlight-" + std::to_string(id));
    parts.blueTarget =
        TouchTarget(node, "MyCollider-" + std::to_string(id), -InGameScene::kLaneLength / 4.0f);
    parts.redTarget = TouchTarget(node, "OppCollider-" + std::to_string(id), InGameScene::kLaneLength / 4.0f);

    BuildLaneSigns(node, lane);
    if (turned) {
        for (Platform::Label* weight : {lane->lbl_MyWeight, lane->lbl_OppWeight}) {
            weight->GetNode()->SetLocalScale(FieldView::FacingScale(MatchSide::Red));
        }
    }

    lane->pfb_Bull = InGameTemplates::Bull();
    lane->pfb_DamageText = InGameTemplates::DamageText();
    return parts;
}

// ---- a side's band -------------------------------------------------------------------------------

HR_SlotScript* BuildSlot(Node* parent, const std::string& name, Vec3 position, HR_PlayerScript* side,
                         bool isNext) {
    Node* node = Make(NodeDef{.name = name, .parent = parent, .pos = position});
    auto* slot = node->AddComponent<HR_SlotScript>();
    slot->owner = side;
    slot->isNextCardSlot = isNext;
    Make(SpriteDef{
        .name = "EmptySlot", .parent = node, .size = kCardSize, .depth = 1, .sprite = "card_slot_empty"});
    if (!isNext) {
        // The finger's target for taps and drags on the card.
        node->AddComponent<Platform::TouchCollider>(kCardSize);
    }

    Node* face =
        Make(
            SpriteDef{
                .name = "m_Card", .parent = node, .size = kCardSize, .depth = 7, .sprite = "card_slot_empty"})
            ->GetNode();
    slot->m_Card = face;
    Node* filler = Make(SpriteDef{.name = "m_Card_Filler",
                                  .parent = face,
                                  .size = kCardSize,
                                  .depth = 1,
                                  .sprite = "card_filler"})
                       ->GetNode();
    auto* veil = filler->GetComponent<Platform::Sprite>();
    veil->SetFill(Platform::FillMode::Vertical);
    veil->SetFillInverted(true);
    slot->m_Card_Filler = filler;

    Node* leaf = Make(SpriteDef{.name = "m_Leaf",
                                .parent = face,
                                .pos = {-44.0f, 56.0f, 0.0f},
                                .size = {36.0f, 43.0f},
                                .depth = 9,
                                .sprite = "card_mana_leaf"})
                     ->GetNode();
    slot->m_Leaf = leaf;
    slot->lbl_Mana = Make(LabelDef{.name = "lbl_Mana",
                                   .parent = face,
                                   .pos = {-44.0f, 52.0f, 0.0f},
                                   .depth = 10,
                                   .text = "0",
                                   .fontSize = 28.0f,
                                   .maxWidth = kCardManaTextWidth});

    if (!isNext) {
        slot->stpr_Arrow = Make(SpriteDef{.name = "stpr_Arrow",
                                          .parent = face,
                                          .pos = {0.0f, 96.0f, 0.0f},
                                          .size = {30.0f, 28.0f},
                                          .depth = 6,
                                          .sprite = "card_arrow"})
                               ->GetNode();
        slot->stpr_Arrow->SetActive(false);
        slot->stpr_CardInfo = Make(SpriteDef{.name = "stpr_CardInfo",
                                             .parent = face,
                                             .pos = {0.0f, -62.0f, 0.0f},
                                             .size = {76.0f, 32.0f},
                                             .depth = 7,
                                             .sprite = "card_info"})
                                  ->GetNode();
        slot->stpr_CardInfo->SetActive(false);
        slot->stpr_Damage_Icon = Make(SpriteDef{.name = "stpr_Damage_Icon",
                                                .parent = face,
                                                .pos = {-36.0f, -62.0f, 0.0f},
                                                .size = {26.0f, 26.0f},
                                                .depth = 8,
                                                .sprite = "card_damage_icon"})
                                     ->GetNode();
        slot->lbl_Damage = Make(LabelDef{.name = "lbl_Damage",
                                         .parent = face,
                                         .pos = {-8.0f, -62.0f, 0.0f},
                                         .depth = 9,
                                         .text = "0",
                                         .fontSize = 24.0f});
    }
    return slot;
}

struct SideBuild {
    HR_PlayerScript* side = nullptr;
    Node* container = nullptr;
    std::vector<Node*> sideFills;
};

// The hand of four cards and the band behind it; without a hand (the computer's side) a slim strip
// behind the name and health instead.
void BuildHand(Node* container, HR_PlayerScript* side, bool strip, std::vector<Node*>& sideFills) {
    Node* deck = Make(NodeDef{.name = "m_DeckCards", .parent = container});
    side->m_DeckCards = deck;
    Node* band = Make(SpriteDef{.name = "Band",
                                .parent = deck,
                                .pos = {0.0f, kBandCentreY, 0.0f},
                                .size = kBandSize,
                                .sprite = "hud_band"})
                     ->GetNode();
    // Beneath the band, below its rounded top: seen only beside a band scaled down on a tall window,
    // and shown only then (the match controller switches it on; elsewhere it would be drawn unseen).
    sideFills.push_back(
        Make(SpriteDef{.name = "BandSideFill",
                       .parent = band,
                       .pos = {0.0f, -(kSideFillInset + kSideFillOverhang) / 2.0f, 0.0f},
                       .size = {kBandSize.x, kBandSize.y - kSideFillInset + kSideFillOverhang},
                       .depth = -1,
                       .sprite = "hud_edge_fill"})
            ->GetNode());
    for (std::size_t i = 0; i < kHandX.size(); ++i) {
        side->listSlots.push_back(
            BuildSlot(deck, "HandSlot_" + std::to_string(i + 1), {kHandX[i], kHandY, 0.0f}, side, false));
    }
    if (strip) {
        // Without its hand the opponent keeps a slim strip behind its name and health.
        Node* strip = Make(SpriteDef{.name = "InfoStrip",
                                     .parent = container,
                                     .pos = {0.0f, (kInfoStripTop + kInfoStripBottom) / 2.0f, 0.0f},
                                     .size = kInfoStripSize,
                                     .sprite = "hud_strip"})
                          ->GetNode();
        // As beneath the band; the strip's rounded rim is its lower end.
        sideFills.push_back(
            Make(SpriteDef{.name = "StripSideFill",
                           .parent = strip,
                           .pos = {0.0f, (kSideFillInset + kSideFillOverhang) / 2.0f, 0.0f},
                           .size = {kInfoStripSize.x, kInfoStripSize.y - kSideFillInset + kSideFillOverhang},
                           .depth = -1,
                           .sprite = "hud_edge_fill"})
                ->GetNode());
    }
}

// The next card, smaller, beside the hand.
void BuildNextCard(Node* container, HR_PlayerScript* side) {
    Node* next =
        Make(NodeDef{.name = "m_NextCardSlot", .parent = container, .pos = kNextCardPos, .depth = 1});
    next->SetLocalScale(kNextCardScale);
    side->m_NextCardSlot = next;
    side->m_NextCardSlotScript = BuildSlot(next, "NextSlot", {}, side, true);
    Node* tag = Make(SpriteDef{.name = "NextTag",
                               .parent = next,
                               .pos = {0.0f, 88.0f, 0.0f},
                               .size = {74.0f, 28.0f},
                               .depth = 20,
                               .sprite = "card_next_tag"})
                    ->GetNode();
    Make(LabelDef{.name = "lbl_Next",
                  .parent = tag,
                  .depth = 1,
                  .text = "NEXT",
                  .fontSize = 22.0f,
                  .color = Color::FromHex(0x161B33),
                  .outline = 0.0f});
}

// The mana bar with its ticks, the cost marker of the lifted card and the count in its drop.
void BuildManaBar(Node* container, HR_PlayerScript* side) {
    Node* mana =
        Make(NodeDef{.name = "m_ManaBg", .parent = container, .pos = {0.0f, kManaY, 0.0f}, .depth = 2});
    side->m_ManaBg = mana;
    Make(SpriteDef{.name = "ManaBarBg",
                   .parent = mana,
                   .pos = {kManaBarX, 0.0f, 0.0f},
                   .size = kManaBarSize,
                   .sprite = "mana_bar_bg"});
    Node* fill = Make(SpriteDef{.name = "ManaBarFill",
                                .parent = mana,
                                .pos = {kManaBarX, 0.0f, 0.0f},
                                .size = kManaBarSize,
                                .depth = 1,
                                .sprite = "mana_bar_fill"})
                     ->GetNode();
    side->manaBar = fill->AddComponent<Platform::ProgressBar>(fill->GetComponent<Platform::Sprite>());
    Make(SpriteDef{.name = "ManaTicks",
                   .parent = mana,
                   .pos = {kManaBarX, 0.0f, 0.0f},
                   .size = kManaBarSize,
                   .depth = 2,
                   .sprite = "mana_bar_ticks"});
    Node* marker = Make(SpriteDef{.name = "spr_ManaRequiredThatCard",
                                  .parent = mana,
                                  .pos = {kManaBarX - kManaBarSize.x / 2.0f + 50.0f, 0.0f, 0.0f},
                                  .size = {100.0f, kManaBarSize.y},
                                  .depth = 3,
                                  .sprite = "mana_cost_marker"})
                       ->GetNode();
    marker->SetActive(false);
    side->spr_ManaRequiredThatCard = marker;
    Node* drop = Make(SpriteDef{.name = "ManaDrop",
                                .parent = mana,
                                .pos = {-262.0f, 2.0f, 0.0f},
                                .size = {46.0f, 55.0f},
                                .depth = 4,
                                .sprite = "mana_drop"})
                     ->GetNode();
    side->lbl_ManaCount = Make(LabelDef{.name = "lbl_ManaCount",
                                        .parent = drop,
                                        .pos = {0.0f, -4.0f, 0.0f},
                                        .depth = 1,
                                        .text = "0",
                                        .fontSize = 30.0f,
                                        .maxWidth = kManaDropTextWidth});
}

// The health bar: its track, the white loss that drains behind the fill, the shine, the breaking
// segments and the glow and arrow the tutorial points with; the percentage beside it.
void BuildHealthBar(Node* info, HR_PlayerScript* side, const std::string& team) {
    Node* bar =
        Make(NodeDef{.name = "HealthBar", .parent = info, .pos = {kHealthBarX, -10.0f, 0.0f}, .depth = 1});
    Make(SpriteDef{.name = "HealthBarBg", .parent = bar, .size = kHealthBarSize, .sprite = "hp_bar_bg"});
    Node* track = Make(SpriteDef{.name = "sprt_Health",
                                 .parent = bar,
                                 .size = kHealthBarSize,
                                 .depth = 1,
                                 .sprite = "hp_bar_fill_" + team})
                      ->GetNode();
    track->GetComponent<Platform::Sprite>()->SetFill(Platform::FillMode::Horizontal);
    track->SetOpacity(0.35f);
    side->sprt_Health = track;
    Node* white = Make(SpriteDef{.name = "spr_HealthWhiteFiller",
                                 .parent = bar,
                                 .size = kHealthBarSize,
                                 .depth = 2,
                                 .sprite = "hp_bar_white"})
                      ->GetNode();
    white->GetComponent<Platform::Sprite>()->SetFill(Platform::FillMode::Horizontal);
    side->spr_HealthWhiteFiller = white;
    Node* healthFill = Make(SpriteDef{.name = "HealthFill",
                                      .parent = bar,
                                      .size = kHealthBarSize,
                                      .depth = 3,
                                      .sprite = "hp_bar_fill_" + team})
                           ->GetNode();
    side->healthBar =
        healthFill->AddComponent<Platform::ProgressBar>(healthFill->GetComponent<Platform::Sprite>());
    Node* shine = Make(SpriteDef{.name = "sprt_HealtShine",
                                 .parent = bar,
                                 .size = kHealthBarSize,
                                 .depth = 4,
                                 .sprite = "hp_bar_shine"})
                      ->GetNode();
    shine->GetComponent<Platform::Sprite>()->SetFill(Platform::FillMode::Horizontal);
    side->sprt_HealtShine = shine;
    Make(SpriteDef{
        .name = "HealthFrame", .parent = bar, .size = kHealthBarSize, .depth = 5, .sprite = "hp_bar_frame"});
    constexpr std::array<float, 3> segmentX = {-93.0f, 0.0f, 93.0f};
    for (std::size_t i = 0; i < segmentX.size(); ++i) {
        Node* fx = Make(SpriteDef{.name = "HealthDestroyAnim_" + std::to_string(i),
                                  .parent = bar,
                                  .pos = {segmentX[i], 0.0f, 0.0f},
                                  .size = {90.0f, 49.0f},
                                  .depth = 6,
                                  .sprite = "hp_break_fx"})
                       ->GetNode();
        fx->SetActive(false);
        side->HealthDestroyAnim[i] = fx;
    }
    Node* glow = Make(SpriteDef{.name = "m_HealthOuterBg",
                                .parent = bar,
                                .size = {312.0f, 58.0f},
                                .depth = 7,
                                .sprite = "hp_outer_glow"})
                     ->GetNode();
    glow->SetActive(false);
    side->m_HealthOuterBg = glow;
    Node* arrow = Make(SpriteDef{.name = "m_TutorialArrow",
                                 .parent = bar,
                                 .pos = {0.0f, 58.0f, 0.0f},
                                 .size = {40.0f, 47.0f},
                                 .depth = 8,
                                 .sprite = "tut_arrow"})
                      ->GetNode();
    arrow->SetActive(false);
    side->m_TutorialArrow = arrow;
    side->lbl_HealthCount = Make(LabelDef{.name = "lbl_HealthCount",
                                          .parent = info,
                                          .pos = {70.0f, -10.0f, 0.0f},
                                          .depth = 2,
                                          .text = "100%",
                                          .fontSize = 24.0f});
}

void BuildCrownCounter(Node* info, HR_PlayerScript* side) {
    Node* crowns = Make(SpriteDef{.name = "CrownCounter",
                                  .parent = info,
                                  .pos = {140.0f, -6.0f, 0.0f},
                                  .size = {40.0f, 36.0f},
                                  .depth = 2,
                                  .sprite = "hud_crown"})
                       ->GetNode();
    side->lbl_CrownCount = Make(LabelDef{.name = "lbl_CrownCount",
                                         .parent = crowns,
                                         .pos = {34.0f, 0.0f, 0.0f},
                                         .depth = 1,
                                         .text = "0",
                                         .fontSize = 34.0f,
                                         .color = kGold});
}

// The player's line: avatar, name, health and crowns.
void BuildInfo(Node* container, HR_PlayerScript* side, const std::string& team) {
    Node* info = Make(NodeDef{.name = "Info", .parent = container, .pos = {0.0f, kInfoY, 0.0f}, .depth = 3});
    Node* avatar = Make(SpriteDef{.name = "AvatarFrame",
                                  .parent = info,
                                  .pos = {-318.0f, 0.0f, 0.0f},
                                  .size = {64.0f, 64.0f},
                                  .sprite = "hud_avatar_frame_" + team})
                       ->GetNode();
    Node* iconScale = Make(NodeDef{.name = "IconScale", .parent = avatar, .depth = 1});
    iconScale->SetLocalScale(0.52f);
    Node* icon = Make(SpriteDef{.name = "m_PlayerIcon",
                                .parent = iconScale,
                                .size = {100.0f, 100.0f},
                                .sprite = "UserIcon_1"})
                     ->GetNode();
    auto& shake = Platform::TweenPosition::Begin(*icon, 0.05f, {6.0f, 0.0f, 0.0f});
    shake.from = Vec3::Zero();
    shake.style = Platform::Tweener::Style::PingPong;
    shake.loops = 3;
    shake.SetEnabled(false);
    side->m_PlayerIcon = icon;

    side->lbl_PlayerName = Make(LabelDef{.name = "lbl_PlayerName",
                                         .parent = info,
                                         .pos = {-178.0f, 22.0f, 0.0f},
                                         .depth = 1,
                                         .text = "",
                                         .fontSize = 24.0f});
    side->lbl_PlayerName->SetMaxWidth(200.0f);
    BuildHealthBar(info, side, team);
    BuildCrownCounter(info, side);
}

SideBuild BuildSide(Node* parent, bool blue, bool atBottom, bool strip) {
    Node* node = Make(NodeDef{.name = blue ? "BluePlayer" : "RedPlayer",
                              .parent = parent,
                              .pos = {0.0f, atBottom ? -kSideEdgeY : kSideEdgeY, 0.0f},
                              .depth = 40});
    if (!atBottom) {
        node->SetLocalScale({-1.0f, -1.0f, 1.0f});
    }
    auto* side = node->AddComponent<HR_PlayerScript>();
    side->isBlueTeam = blue;
    const std::string team = blue ? "blue" : "red";
    SideBuild result;
    result.side = side;

    Node* container = Make(NodeDef{.name = blue ? "m_My_Container" : "m_Opp_Container",
                                   .parent = node,
                                   .pos = {0.0f, kContainerY, 0.0f}});
    side->m_Opp_Container = container;
    result.container = container;

    BuildHand(container, side, strip, result.sideFills);
    BuildNextCard(container, side);
    BuildManaBar(container, side);
    BuildInfo(container, side, team);

    if (blue) {
        Node* finger = Make(SpriteDef{.name = "m_FingerEffefct",
                                      .parent = container,
                                      .pos = {kHandX[0], kHandY, 0.0f},
                                      .size = {80.0f, 80.0f},
                                      .depth = 30,
                                      .sprite = "fx_tap_ring"})
                           ->GetNode();
        finger->SetActive(false);
        side->m_FingerEffefct = finger;
    }
    return result;
}

// ---- crowns beside the field ---------------------------------------------------------------------

Node* BuildCrownColumn(Node* field, bool blue, bool turned, std::vector<Node*>& crowns, Node*& flag) {
    Node* anchor = Make(NodeDef{.name = blue ? "BlueCrownAnchor" : "RedCrownAnchor",
                                .parent = field,
                                .pos = blue ? kBlueCrownAnchor : kRedCrownAnchor,
                                .depth = 4});
    // On a turned field the column is turned back upright, its crowns kept where they stand.
    const float upright = turned ? -1.0f : 1.0f;
    anchor->SetLocalScale({blue ? 1.0f : -1.0f, upright, 1.0f});
    const std::string team = blue ? "blue" : "red";
    Node* base = Make(SpriteDef{.name = blue ? "m_My_CrownBase" : "m_Opp_CrownBase",
                                .parent = anchor,
                                .pos = {kCrownBaseX, 0.0f, 0.0f},
                                .size = {54.0f, 176.0f},
                                .sprite = "hud_crown_column_" + team})
                     ->GetNode();
    // Crown 0 is the one nearest the middle of the field: the first one taken.
    const float toward = (blue ? 1.0f : -1.0f) * upright;
    for (int i = 0; i < 3; ++i) {
        crowns.push_back(
            Make(SpriteDef{.name = "Crown_" + std::to_string(i),
                           .parent = base,
                           .pos = {0.0f, toward * (58.0f - 58.0f * static_cast<float>(i)) + 4.0f, 0.0f},
                           .size = {44.0f, 40.0f},
                           .depth = 1,
                           .sprite = "hud_crown"})
                ->GetNode());
    }
    flag = Make(SpriteDef{.name = blue ? "m_Blue_flag" : "m_Red_flag",
                          .parent = anchor,
                          .pos = {kCrownBaseX + 4.0f, toward * 128.0f, 0.0f},
                          .size = {40.0f, 56.0f},
                          .depth = 1,
                          .sprite = "hud_flag_" + team})
               ->GetNode();
    return base;
}

// ---- the match HUD and the tutorial's elements ---------------------------------------------------

// What a replay watched in the window shows over the match: that it is one, its speed, the keys.
void BuildReplayBadge(Node* root, Node& managerNode, bool twoPlayers) {
    Node* badge = Make(NodeDef{.name = "ReplayBadge",
                               .parent = root,
                               .pos = twoPlayers ? Vec3{0.0f, 478.0f, 0.0f} : Vec3{-240.0f, 478.0f, 0.0f},
                               .depth = 70});
    Make(SpriteDef{
        .name = "Ribbon", .parent = badge, .size = {230.0f, 74.0f}, .depth = -1, .sprite = "hud_banner"});
    auto* viewer = managerNode.AddComponent<HR_ReplayViewer>();
    viewer->lbl_Replay = Make(LabelDef{.name = "lbl_Replay",
                                       .parent = badge,
                                       .pos = {0.0f, 10.0f, 0.0f},
                                       .text = "REPLAY 1x",
                                       .fontSize = 30.0f,
                                       .color = kGold,
                                       .outline = 3.0f});
    Make(LabelDef{.name = "lbl_ReplayKeys",
                  .parent = badge,
                  .pos = {0.0f, -20.0f, 0.0f},
                  .text = "Space  1 2 4  R",
                  .fontSize = 18.0f,
                  .outline = 2.0f});
}

// Over the middle of the field while a live match waits for the other player's plays.
void BuildWaitingBanner(Node* root, HR_MatchCommands& commands) {
    Node* banner = Make(NodeDef{.name = "m_WaitingBanner", .parent = root, .depth = 75});
    Make(SpriteDef{.name = "Panel",
                   .parent = banner,
                   .size = {520.0f, 120.0f},
                   .depth = -1,
                   .sprite = "Panel_Navy_Gold"});
    commands.lbl_Waiting = Make(LabelDef{.name = "lbl_Waiting",
                                         .parent = banner,
                                         .pos = {0.0f, 14.0f, 0.0f},
                                         .text = "WAITING FOR",
                                         .fontSize = 30.0f,
                                         .color = kGold,
                                         .outline = 3.0f});
    commands.lbl_WaitingWho = Make(LabelDef{.name = "lbl_WaitingWho",
                                            .parent = banner,
                                            .pos = {0.0f, -22.0f, 0.0f},
                                            .text = "THE OTHER PLAYER...",
                                            .fontSize = 30.0f,
                                            .outline = 3.0f});
    banner->SetActive(false);
    commands.m_WaitingBanner = banner;
}

// The match clock and the pause button: at the top, or in the margin between the halves when two
// players share the device.
void BuildClockAndPause(Node* hud, HR_InGameManager& manager, bool twoPlayers) {
    Node* timer = Make(SpriteDef{.name = "m_GameTimerBg",
                                 .parent = hud,
                                 .pos = twoPlayers ? Vec3{-318.0f, 0.0f, 0.0f} : Vec3{0.0f, 478.0f, 0.0f},
                                 .size = {170.0f, 58.0f},
                                 .sprite = "hud_timer_bg"})
                      ->GetNode();
    if (twoPlayers) {
        timer->SetLocalScale(0.5f);
    }
    manager.m_GameTimerBg = timer;
    manager.lbl_GameTimer = Make(LabelDef{.name = "lbl_GameTimer",
                                          .parent = timer,
                                          .pos = {16.0f, 0.0f, 0.0f},
                                          .depth = 1,
                                          .text = "01:45",
                                          .fontSize = 34.0f});

    Node* pause = Make(SpriteDef{.name = "m_PauseButton",
                                 .parent = hud,
                                 .pos = twoPlayers ? Vec3{322.0f, 0.0f, 0.0f} : Vec3{300.0f, 478.0f, 0.0f},
                                 .size = {60.0f, 60.0f},
                                 .depth = 1,
                                 .sprite = "hud_pause"})
                      ->GetNode();
    pause->AddComponent<Platform::Button>();
    manager.m_PauseButton = pause;
}

// The count-down and the end banners, each on a dark ribbon; red's banner faces the top player
// when two share the device.
void BuildCountDownAndBanners(Node* hud, HR_InGameManager& manager) {
    Platform::Label* countDown = Make(LabelDef{.name = "lbl_CountDown",
                                               .parent = hud,
                                               .pos = {0.0f, 30.0f, 0.0f},
                                               .depth = 10,
                                               .text = "3",
                                               .fontSize = 160.0f,
                                               .color = kGold,
                                               .outline = 8.0f});
    countDown->GetNode()->SetActive(false);
    manager.lbl_CountDown = countDown;

    Node* banners = Make(NodeDef{.name = "Banners", .parent = hud, .depth = 12});
    manager.lbl_YourGameStatusText = Make(LabelDef{.name = "lbl_YourGameStatusText",
                                                   .parent = banners,
                                                   .pos = {-900.0f, -150.0f, 0.0f},
                                                   .text = "",
                                                   .fontSize = 100.0f,
                                                   .outline = 8.0f});
    manager.lbl_YourGameStatusText->GetNode()->SetActive(false);
    Node* oppBanner = Make(NodeDef{.name = "OppBanner", .parent = banners});
    manager.lbl_OppGameStatusText = Make(LabelDef{.name = "lbl_OppGameStatusText",
                                                  .parent = oppBanner,
                                                  .pos = {900.0f, 150.0f, 0.0f},
                                                  .text = "",
                                                  .fontSize = 100.0f,
                                                  .color = Color::FromHex(0xFF8A8D),
                                                  .outline = 8.0f});
    // Each banner lands in its own side's half, turned with the field, and faces who reads it: the
    // red player reads its own from the top when two share the device. Only the label turns
    // round: its slide positions stay in the field's frame.
    if (FieldView::Turned()) {
        banners->SetLocalScale(FieldView::FacingScale(MatchSide::Red));
    }
    manager.lbl_YourGameStatusText->GetNode()->SetLocalScale(
        FieldView::FacingScale(FieldView::ReaderAt(MatchSide::Blue)));
    manager.lbl_OppGameStatusText->GetNode()->SetLocalScale(
        FieldView::FacingScale(FieldView::ReaderAt(MatchSide::Red)));
    manager.lbl_OppGameStatusText->GetNode()->SetActive(false);
    // A dark ribbon travels behind each banner so it reads over the field.
    for (Platform::Label* banner : {manager.lbl_YourGameStatusText, manager.lbl_OppGameStatusText}) {
        Make(SpriteDef{.name = "Ribbon",
                       .parent = banner->GetNode(),
                       .size = {760.0f, 170.0f},
                       .depth = -1,
                       .sprite = "hud_banner"});
    }
}

// The tutorial's header, banner text, power-card lesson and the hand that shows where to drag.
void BuildTutorialParts(Node* root, HR_InGameManager& manager) {
    Node* tutorial = Make(NodeDef{.name = "Tutorial", .parent = root, .depth = 70});
    Node* header = Make(SpriteDef{.name = "m_TutorialHeaderBg",
                                  .parent = tutorial,
                                  .pos = {0.0f, 470.0f, 0.0f},
                                  .size = {720.0f, 96.0f},
                                  .sprite = "tut_header_bg"})
                       ->GetNode();
    Make(LabelDef{.name = "lbl_TutorialHeader",
                  .parent = header,
                  .pos = {0.0f, 12.0f, 0.0f},
                  .depth = 1,
                  .text = "TUTORIAL",
                  .fontSize = 40.0f,
                  .color = kGold});
    manager.m_TutorialHeaderBg = header;
    Platform::Label* tutorialText = Make(LabelDef{.name = "lbl_TutorialText",
                                                  .parent = tutorial,
                                                  .pos = {-900.0f, 100.0f, 0.0f},
                                                  .depth = 2,
                                                  .text = "",
                                                  .fontSize = 60.0f,
                                                  .outline = kBannerOutline});
    tutorialText->GetNode()->SetActive(false);
    manager.lbl_TutorialText = tutorialText;
    Node* powerHint =
        // Above the player's panel (not over the name and health bar); the lesson moves it over the
        // power card's slot.
        Make(SpriteDef{.name = "m_PowerCard",
                       .parent = tutorial,
                       .pos = {kHandX[0], -276.0f, 0.0f},
                       .size = {420.0f, 120.0f},
                       .depth = 3,
                       .sprite = "tut_power_hint"})
            ->GetNode();
    Make(LabelDef{.name = "lbl_PowerCardHint",
                  .parent = powerHint,
                  .pos = {0.0f, 14.0f, 0.0f},
                  .depth = 1,
                  .text = "Play the power card!",
                  .fontSize = 34.0f});
    powerHint->SetActive(false);
    manager.m_PowerCard = powerHint;

    Node* hand = Make(NodeDef{.name = "dragDropHand", .parent = tutorial, .depth = 20});
    Make(SpriteDef{.name = "m_FingerTapCardSelectd",
                   .parent = hand,
                   .pos = {1.0f, -10.0f, 0.0f},
                   .size = {130.0f, 160.0f},
                   .sprite = "Tutorial_card_stroke_a"})
        ->GetNode()
        ->SetActive(false);
    Make(SpriteDef{.name = "m_FingerTapEffect",
                   .parent = hand,
                   .size = {80.0f, 80.0f},
                   .depth = 1,
                   .sprite = "fx_tap_ring"})
        ->GetNode()
        ->SetActive(false);
    Make(SpriteDef{.name = "m_FingerTap",
                   .parent = hand,
                   .pos = {60.0f, 55.0f, 0.0f},
                   .size = {80.0f, 112.0f},
                   .depth = 2,
                   .sprite = "Tutorial_Hand_a"})
        ->GetNode()
        ->SetActive(false);
    hand->SetActive(false);
    manager.dragDropHand = hand;
}

// The pause screen's place; the pause screen itself comes with the screens around the battle.
void BuildPauseVeil(Node* root, HR_InGameManager& manager) {
    Node* pauseScreen = Make(SpriteDef{.name = "m_PauseScreen",
                                       .parent = root,
                                       .size = {1000.0f, 2000.0f},
                                       .depth = 90,
                                       .sprite = "hud_dim"})
                            ->GetNode();
    Make(LabelDef{.name = "lbl_Paused",
                  .parent = pauseScreen,
                  .pos = {0.0f, 60.0f, 0.0f},
                  .depth = 1,
                  .text = "PAUSED",
                  .fontSize = 90.0f,
                  .color = kGold,
                  .outline = kBannerOutline});
    Make(LabelDef{.name = "lbl_TapToResume",
                  .parent = pauseScreen,
                  .pos = {0.0f, -40.0f, 0.0f},
                  .depth = 1,
                  .text = "Tap to resume",
                  .fontSize = 40.0f});
    pauseScreen->AddComponent<Platform::Button>();
    pauseScreen->SetActive(false);
    manager.m_PauseScreen = pauseScreen;
}

void BuildHud(Node* root, HR_InGameManager& manager, bool twoPlayers) {
    Node* hud = Make(NodeDef{.name = "HUD", .parent = root, .depth = 60});
    BuildClockAndPause(hud, manager, twoPlayers);
    BuildCountDownAndBanners(hud, manager);
    Platform::Label* region = Make(LabelDef{.name = "lbl_ConnectedRegion",
                                            .parent = hud,
                                            .pos = {0.0f, 420.0f, 0.0f},
                                            .depth = 2,
                                            .text = "Region: local",
                                            .fontSize = 22.0f});
    region->GetNode()->SetActive(false);
    manager.lbl_ConnectedRegion = region->GetNode();
    BuildTutorialParts(root, manager);
    BuildPauseVeil(root, manager);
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
    const bool turned = FieldView::Turned();
    const bool blueAtBottom = !turned;

    Node* root = world.CreateNode("UI Root");
    auto* uiRoot = root->AddComponent<Platform::UIRoot>(1280.0f);

    Node* managerNode = world.CreateNode("HR_InGameManager");
    const bool replay = HR_MatchCommands::NextMatch().replay != nullptr;
    // First, so the match's seed and random streams are set before anything else wakes.
    auto* commands = managerNode->AddComponent<HR_MatchCommands>();
    auto* manager = managerNode->AddComponent<HR_InGameManager>();
    manager->m_UIRoot = uiRoot;

    // The field: grass, five lanes and the crown columns.
    Node* field = Make(NodeDef{.name = "Field", .parent = root});
    // Red's player sees their own end of the lanes at the bottom.
    if (turned) {
        field->SetLocalScale(FieldView::FacingScale(MatchSide::Red));
    }
    Make(SpriteDef{.name = "FieldBg", .parent = field, .size = {800.0f, 1422.0f}, .sprite = "field_bg"});
    std::vector<LaneParts> lanes;
    for (int i = 0; i < kLanes; ++i) {
        lanes.push_back(BuildLane(field, i, turned));
    }
    manager->m_My_CrownBase =
        BuildCrownColumn(field, true, turned, manager->listBluePlayerCrown, manager->m_Blue_flag);
    manager->m_Opp_CrownBase =
        BuildCrownColumn(field, false, turned, manager->listRedPlayerCrown, manager->m_Red_flag);
    // Lane lock shades over the two outer lanes on each side.
    manager->m_LaneLock_OverLay_Left = Make(SpriteDef{.name = "m_LaneLock_OverLay_Left",
                                                      .parent = field,
                                                      .pos = {-1.5f * kLaneSpacing, 0.0f, 0.0f},
                                                      .size = {246.0f, kLaneLength},
                                                      .depth = 20,
                                                      .sprite = "lane_lock_shade"})
                                           ->GetNode();
    manager->m_LaneLock_OverLay_Right = Make(SpriteDef{.name = "m_LaneLock_OverLay_Right",
                                                       .parent = field,
                                                       .pos = {1.5f * kLaneSpacing, 0.0f, 0.0f},
                                                       .size = {246.0f, kLaneLength},
                                                       .depth = 20,
                                                       .sprite = "lane_lock_shade"})
                                            ->GetNode();

    // The two sides; the top one keeps only a strip when nobody plays it on this device.
    const bool topStrip = FieldView::OnePlayerWatches();
    SideBuild blue = BuildSide(root, true, blueAtBottom, !blueAtBottom && topStrip);
    SideBuild red = BuildSide(root, false, !blueAtBottom, blueAtBottom && topStrip);
    for (const LaneParts& lane : lanes) {
        blue.side->listLanes.push_back(lane.blueTarget);
        blue.side->listLaneHeightLight.push_back(lane.blueHighlight);
        red.side->listLanes.push_back(lane.redTarget);
        red.side->listLaneHeightLight.push_back(lane.redHighlight);
    }
    // On a window taller than 9:16 the view shows more than the design height; the bands carry
    // on past the design edges to the window's edges instead of ending in the field's grass.
    for (const float edge : {-kSideEdgeY, kSideEdgeY}) {
        Make(SpriteDef{.name = edge < 0.0f ? "EdgeFill_Bottom" : "EdgeFill_Top",
                       .parent = root,
                       .pos = {0.0f, edge + (edge < 0.0f ? -kEdgeFillSize.y : kEdgeFillSize.y) / 2.0f, 0.0f},
                       .size = kEdgeFillSize,
                       .depth = 39,
                       .sprite = "hud_edge_fill"});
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
    BuildWaitingBanner(root, *commands);
    if (replay) {
        BuildReplayBadge(root, *managerNode, twoPlayers);
    }
    // Until the pause screen arrives, a tap on the veil resumes.
    if (auto* button = manager->m_PauseScreen->GetComponent<Platform::Button>()) {
        button->OnTap.Add([manager] { manager->ResumeFromPause(); });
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
