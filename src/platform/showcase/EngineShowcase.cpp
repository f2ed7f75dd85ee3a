/*
 * Builds a demonstration scene in code and registers it by name. Build creates one root and hangs
 * everything below it: a titled panel with icons, a filled bar, crowns, a lane with two animated
 * skeletons, a particle emitter and a pulsing button. Each definition takes a pointer to its
 * parent, so parents are made before their children. Nothing is updated here afterwards; the
 * components attached to the nodes carry the motion.
 */
#include "platform/showcase/EngineShowcase.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/TweenScale.h"
#include "platform/scene/World.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace Platform {
namespace {

void Build(World& world) {
    Node* root = world.CreateNode("UI Root");
    root->AddComponent<UIRoot>(1280.0f);

    Make(SpriteDef{.name = "Field", .parent = root, .size = {720, 1280}, .sprite = "field_bg"});
    // Make returns the sprite component for a SpriteDef, so GetNode is needed to get something
    // children can hang from; for a NodeDef it returns the node itself.
    Node* panel = Make(SpriteDef{.name = "Panel",
                                 .parent = root,
                                 .pos = {0, 380, 0},
                                 .size = {620, 360},
                                 .depth = 1,
                                 .sprite = "Panel_Navy_Gold"})
                      ->GetNode();
    Make(LabelDef{.name = "Title",
                  .parent = panel,
                  .pos = {0, 110, 0},
                  .text = "Horn Rush engine",
                  .fontSize = 54,
                  .outline = 3});
    Make(LabelDef{.name = "Subtitle",
                  .parent = panel,
                  .pos = {0, 50, 0},
                  .text = "sprites · labels · bars · skeletons · particles",
                  .fontSize = 26});

    Node* icons = Make(NodeDef{.name = "Icons", .parent = panel, .pos = {0, -70, 0}});
    const char* avatars[] = {"UserIcon_1", "UserIcon_3", "UserIcon_5", "UserIcon_7"};
    // The centres come out at -210, -70, 70 and 210, symmetric about the parent. With icons 110
    // wide and a step of 140, 30 units stay free between neighbours. The count must match the
    // avatars array, whose entries serve as both node name and sprite name.
    for (int i = 0; i < 4; ++i) {
        Make(SpriteDef{.name = avatars[i],
                       .parent = icons,
                       .pos = {-210.0f + 140.0f * static_cast<float>(i), 0, 0},
                       .size = {110, 110},
                       .sprite = avatars[i]});
    }

    // The bar measures 560 by 44 and its Frame child 572 by 56, so the frame shows 6 units on each
    // side when the two share a centre. Resize them together.
    Sprite* bar = Make(SpriteDef{.name = "Mana Bar",
                                 .parent = root,
                                 .pos = {0, 120, 0},
                                 .size = {560, 44},
                                 .depth = 1,
                                 .sprite = "Bar_Fill_Mana"});
    bar->SetFill(FillMode::Horizontal);
    bar->GetNode()->AddComponent<ProgressBar>()->SetValue(0.65f);
    // The trough sits behind the fill.
    Make(SpriteDef{
        .name = "Frame", .parent = bar->GetNode(), .size = {572, 56}, .depth = -1, .sprite = "Bar_Frame"});

    Node* crowns = Make(NodeDef{.name = "Crowns", .parent = root, .pos = {0, 20, 0}, .depth = 1});
    // Centres at -100, 0 and 100 leave 16 units between crowns 84 wide. The first two are gold and
    // the last gray. All three nodes share one name, so a lookup by name cannot tell them apart.
    for (int i = 0; i < 3; ++i) {
        Make(SpriteDef{.name = "Crown",
                       .parent = crowns,
                       .pos = {-100.0f + 100.0f * static_cast<float>(i), 0, 0},
                       .size = {84, 70},
                       .sprite = i < 2 ? "Gold_Crown" : "Gray_Crown"});
    }

    Node* lane = Make(SpriteDef{.name = "Lane",
                                .parent = root,
                                .pos = {-150, -250, 0},
                                .size = {150, 480},
                                .depth = 1,
                                .sprite = "lane_dirt"})
                     ->GetNode();
    // Both bulls are children of the lane, so their positions are relative to it: this one lands
    // at (-150, -310) under the root and the rival at (-150, -100). Moving the lane moves them
    // along.
    Node* bull = Make(NodeDef{.name = "Bull", .parent = lane, .pos = {0, -60, 0}, .depth = 2});
    auto* skeleton = bull->AddComponent<SkeletonAnimation>();
    // The data goes in before the animation is named, because AnimationState looks names up in its
    // data and an unknown name starts nothing.
    skeleton->SetSkeletonData(SkeletonCache::Instance().Get("HornRush/Bull_SkeletonData/blue_bull3"));
    skeleton->SetAnimation("run1", true);
    Node* rival = Make(NodeDef{.name = "Rival", .parent = lane, .pos = {0, 150, 0}, .depth = 2});
    rival->SetLocalScale(Vec3{1, -1, 1});  // the red side runs the other way: a mirrored bull
    auto* rivalSkeleton = rival->AddComponent<SkeletonAnimation>();
    rivalSkeleton->SetSkeletonData(SkeletonCache::Instance().Get("HornRush/Bull_SkeletonData/red_bull2"));
    rivalSkeleton->SetAnimation("push1", true);

    Node* sparks = Make(NodeDef{.name = "Sparks", .parent = root, .pos = {170, -300, 0}, .depth = 3});
    ParticleSettings settings;
    settings.maxParticles = 120;
    // At 60 particles a second living 1.4 seconds each, about 84 are alive at once, which stays
    // below the maximum of 120. Raising the rate or the lifetime means checking that limit again.
    settings.rateOverTime = 60.0f;
    settings.lifetime = 1.4f;
    settings.startSpeed = 260.0f;
    settings.speedJitter = 0.3f;
    settings.spread = 70.0f;
    settings.gravityModifier = 0.25f;
    settings.startSize = 26.0f;
    // A scale on the start size: 26 * 0.3 ends at 7.8 units.
    settings.endSizeScale = 0.3f;
    settings.startColor = Color::FromHex(0xffc83d);
    // Alpha 0 lets a particle fade out instead of vanishing abruptly at the end of its life.
    settings.endColor = Color{1.0f, 0.3f, 0.3f, 0.0f};
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->SetSettings(settings);

    Node* button = Make(SpriteDef{.name = "Play Button",
                                  .parent = root,
                                  .pos = {0, -560, 0},
                                  .size = {360, 110},
                                  .depth = 3,
                                  .sprite = "Green_Button"})
                       ->GetNode();
    Make(LabelDef{
        .name = "Label", .parent = button, .pos = {0, 4, 0}, .text = "PLAY", .fontSize = 48, .outline = 3});
    // Begin returns the tween by reference, and the settings below must go to that object; a copy
    // would leave the real one unchanged. The label is a child of the button, so it scales with
    // it.
    auto& pulse = TweenScale::Begin(*button, 0.6f, Vec3{1.08f, 1.08f, 1.0f});
    pulse.style = Tweener::Style::PingPong;
    pulse.loops = 0;
    pulse.curve = TweenCurve::EaseInOut;
}

}  // namespace

void EngineShowcase::Register() {
    // Passes Build as a function, so no node exists until it is called with a world.
    SceneRegistry::Register(kSceneName, Build);
}

}  // namespace Platform
