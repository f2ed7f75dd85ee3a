/*
 * Supplies the builders for two node trees used in a match: a bull with its body, effects and
 * drawing parts, and a damage number. Each builder is a lambda that captures nothing; a tree comes
 * into being only when the lambda is called, and every call makes a separate one and returns its
 * root. The bull's builder also stores the parts it makes in the fields of the bull's
 * HR_BullScript, which ties the script to its own tree.
 */
#include "game/battle/InGameTemplates.h"

#include "game/battle/HR_BullScript.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenScale.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAnimation.h"

namespace HornRush {

namespace {

using Platform::LabelDef;
using Platform::NodeDef;
using Platform::SpriteDef;

// Sparks fall behind a blue bull; the bull turns the sign for red.
constexpr float kSparkGravity = 0.08f;

// A null parent is allowed: the node is then created directly in the world.
Platform::Node* MakeNode(Platform::World& world, Platform::Node* parent, const char* name) {
    return parent != nullptr ? parent->AddChild(name) : world.CreateNode(name);
}

}  // namespace

NodeTemplate InGameTemplates::Bull() {
    return [](Platform::World& world, Platform::Node* parent) {
        Platform::Node* bull = MakeNode(world, parent, "Bull");
        bull->SetDepth(5);
        auto* body = bull->AddComponent<Platform::Rigidbody>();
        body->SetHeldOnLaneAxis(true);
        body->SetClearsLaneVelocity(true);
        // The template's box, kept by a bull whose skeleton is missing.
        bull->AddComponent<Platform::BoxCollider>()->SetSizeAndCenter({35.0f, 60.0f, 50.0f},
                                                                      Platform::Vec3::Zero());
        // Added before the child parts exist, so its part fields are filled further down; code
        // that runs inside AddComponent can't count on them yet.
        auto* script = bull->AddComponent<HR_BullScript>();

        // Power-card boost: sparks trailing behind the bull, and a pulsing aura round it.
        Platform::Node* sparks = Make(NodeDef{.name = "fx_PowerCardAnim", .parent = bull, .depth = 3});
        auto* trail = sparks->AddComponent<Platform::ParticleSystem>();
        Platform::ParticleSettings& fx = trail->Settings();
        // Leaves headroom: 26 sparks a second living 0.7 s make about 18 at once (26 x 0.7 =
        // 18.2). Raise the cap along with the rate or the lifetime.
        fx.maxParticles = 40;
        fx.rateOverTime = 26.0f;
        fx.lifetime = 0.7f;
        fx.lifetimeJitter = 0.3f;
        fx.startSpeed = 30.0f;
        fx.speedJitter = 0.5f;
        fx.spread = 360.0f;
        fx.shapeRadius = 26.0f;
        fx.gravityModifier = kSparkGravity;
        fx.startSize = 18.0f;
        // A spark shrinks from 18 to 5.4 units over its life (18 x 0.3).
        fx.endSizeScale = 0.3f;
        fx.startColor = Platform::Color::White();
        // Alpha ends at zero, so a spark has faded out by the time it expires instead of vanishing
        // abruptly.
        fx.endColor = Platform::Color(0.69f, 0.3f, 1.0f, 0.0f);
        fx.sprite = "fx_spark";
        Platform::Node* aura = Make(SpriteDef{.name = "fx_PowerCardAnim1",
                                              .parent = bull,
                                              .size = {120.0f, 120.0f},
                                              .sprite = "fx_power_aura"})
                                   ->GetNode();
        // At its peak the 120-unit aura is 138 units across (120 x 1.15). With ping-pong each way
        // takes 0.45 s, so a full pulse lasts 0.9 s.
        auto& pulse = Platform::TweenScale::Begin(*aura, 0.45f, {1.15f, 1.15f, 1.0f});
        pulse.style = Platform::Tweener::Style::PingPong;
        pulse.loops = 0;
        pulse.readBy = Platform::Tweener::ReadBy::DrawingOnly;  // a glow: nothing of the match reads it

        // The explicit depths order the parts: skeleton 1, frames 2, sparks 3, impact 4.
        Platform::Node* skeleton = Make(NodeDef{.name = "Skeleton", .parent = bull, .depth = 1});
        script->m_Skeleton = skeleton->AddComponent<Platform::SkeletonAnimation>();

        Platform::Node* frames = Make(SpriteDef{.name = "m_Bull", .parent = bull, .depth = 2})->GetNode();
        frames->AddComponent<Platform::SpriteAnimation>("", 5.0f, false);
        script->m_Bull = frames;

        // The template's box is 60 tall and centred on the bull, so an offset of 30 centres the
        // impact on the box's upper edge.
        Platform::Node* impact = Make(SpriteDef{.name = "m_ImpactAnim",
                                                .parent = bull,
                                                .pos = {0.0f, 30.0f, 0.0f},
                                                .size = {60.0f, 60.0f},
                                                .depth = 4,
                                                .sprite = "fx_impact"})
                                     ->GetNode();

        script->fx_PowerCardAnim = sparks;
        script->fx_PowerCardAnim1 = aura;
        script->m_ImpactAnim = impact;
        return bull;
    };
}

// The returned node is the plain root, not the label: code that sets the amount has to reach the
// "lbl_Damage" child, whose "- 0" is only the starting text.
NodeTemplate InGameTemplates::DamageText() {
    return [](Platform::World& world, Platform::Node* parent) {
        Platform::Node* node = MakeNode(world, parent, "DamageText");
        auto* label = Make(LabelDef{.name = "lbl_Damage",
                                    .parent = node,
                                    .depth = 30,
                                    .text = "- 0",
                                    .fontSize = 40.0f,
                                    .color = Platform::Color::FromHex(0xFF4A4F),
                                    .outline = 5.0f});
        label->SetOutlineColor(Platform::Color::FromHex(0xFFFFFF));
        return node;
    };
}

}  // namespace HornRush
