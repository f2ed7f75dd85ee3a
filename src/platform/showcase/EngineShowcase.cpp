#include "platform/showcase/EngineShowcase.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/TweenScale.h"
#include "platform/scene/World.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

namespace Platform {
namespace {

Node* AddSprite(Node& parent, const char* name, const char* sprite, Vec3 position, Vec2 size) {
    Node* node = parent.AddChild(name);
    node->SetLocalPosition(position);
    auto* widget = node->AddComponent<Sprite>(sprite);
    widget->SetSize(size);
    return node;
}

Node* AddLabel(Node& parent, const char* name, const char* text, float fontSize, Vec3 position) {
    Node* node = parent.AddChild(name);
    node->SetLocalPosition(position);
    node->AddComponent<Label>(text, fontSize);
    return node;
}

void Build(World& world) {
    Node* root = world.CreateNode("UI Root");
    root->AddComponent<UIRoot>(1280.0f);

    AddSprite(*root, "Field", "field_bg", {0, 0, 0}, {720, 1280});
    Node* panel = AddSprite(*root, "Panel", "Panel_Navy_Gold", {0, 380, 0}, {620, 360});
    panel->SetDepth(1);
    AddLabel(*panel, "Title", "Horn Rush engine", 54, {0, 110, 0});
    AddLabel(*panel, "Subtitle", "sprites · labels · bars · skeletons · particles", 26, {0, 50, 0});

    Node* icons = panel->AddChild("Icons");
    icons->SetLocalPosition({0, -70, 0});
    const char* avatars[] = {"UserIcon_1", "UserIcon_3", "UserIcon_5", "UserIcon_7"};
    for (int i = 0; i < 4; ++i) {
        AddSprite(*icons, avatars[i], avatars[i], {-210.0f + 140.0f * static_cast<float>(i), 0, 0},
                  {110, 110});
    }

    Node* bar = AddSprite(*root, "Mana Bar", "Bar_Fill_Mana", {0, 120, 0}, {560, 44});
    bar->SetDepth(1);
    auto* sprite = bar->GetComponent<Sprite>();
    sprite->SetFill(FillMode::Horizontal);
    bar->AddComponent<ProgressBar>()->SetValue(0.65f);
    Node* frame = AddSprite(*bar, "Frame", "Bar_Frame", {0, 0, 0}, {572, 56});
    frame->SetDepth(-1);  // the trough sits behind the fill

    Node* crowns = root->AddChild("Crowns");
    crowns->SetLocalPosition({0, 20, 0});
    crowns->SetDepth(1);
    for (int i = 0; i < 3; ++i) {
        AddSprite(*crowns, "Crown", i < 2 ? "Gold_Crown" : "Gray_Crown",
                  {-100.0f + 100.0f * static_cast<float>(i), 0, 0}, {84, 70});
    }

    Node* lane = AddSprite(*root, "Lane", "lane_dirt", {-150, -250, 0}, {150, 480});
    lane->SetDepth(1);
    Node* bull = lane->AddChild("Bull");
    bull->SetDepth(2);
    bull->SetLocalPosition({0, -60, 0});
    auto* skeleton = bull->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonData(SkeletonCache::Instance().Get("HornRush/Bull_SkeletonData/blue_bull3"));
    skeleton->SetAnimation("run1", true);
    Node* rival = lane->AddChild("Rival");
    rival->SetDepth(2);
    rival->SetLocalPosition({0, 150, 0});
    rival->SetLocalScale(Vec3{1, -1, 1});  // the red side runs the other way: a mirrored bull
    auto* rivalSkeleton = rival->AddComponent<SkeletonAnimation>();
    rivalSkeleton->SetSkeletonData(SkeletonCache::Instance().Get("HornRush/Bull_SkeletonData/red_bull2"));
    rivalSkeleton->SetAnimation("push1", true);

    Node* sparks = root->AddChild("Sparks");
    sparks->SetLocalPosition({170, -300, 0});
    sparks->SetDepth(3);
    ParticleSettings settings;
    settings.maxParticles = 120;
    settings.rateOverTime = 60.0f;
    settings.lifetime = 1.4f;
    settings.startSpeed = 260.0f;
    settings.speedJitter = 0.3f;
    settings.spread = 70.0f;
    settings.gravityModifier = 0.25f;
    settings.startSize = 26.0f;
    settings.endSizeScale = 0.3f;
    settings.startColor = Color::FromHex(0xffc83d);
    settings.endColor = Color{1.0f, 0.3f, 0.3f, 0.0f};
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->SetSettings(settings);

    Node* button = AddSprite(*root, "Play Button", "Green_Button", {0, -560, 0}, {360, 110});
    button->SetDepth(3);
    AddLabel(*button, "Label", "PLAY", 48, {0, 4, 0});
    auto& pulse = TweenScale::Begin(*button, 0.6f, Vec3{1.08f, 1.08f, 1.0f});
    pulse.style = Tweener::Style::PingPong;
    pulse.loops = 0;
    pulse.curve = TweenCurve::EaseInOut;
}

}  // namespace

void EngineShowcase::Register() {
    SceneRegistry::Register(kSceneName, Build);
}

}  // namespace Platform
