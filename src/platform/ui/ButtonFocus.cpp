#include "platform/ui/ButtonFocus.h"

#include <array>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"

namespace Platform {

namespace {

// How much a step across the arrow's way counts against a step along it: the ring prefers the
// button in line with it over a nearer one off to the side.
constexpr float kAcrossWeight = 2.0f;

Vec2 Direction(Control control) {
    switch (control) {
        case Control::Left:
            return {-1.0f, 0.0f};
        case Control::Right:
            return {1.0f, 0.0f};
        case Control::Up:
            return {0.0f, -1.0f};  // screen pixels run down
        default:
            return {0.0f, 1.0f};
    }
}

}  // namespace

TouchCollider* ButtonFocus::Focused() const {
    return ring_ ? focused_.Get() : nullptr;
}

Vec2 ButtonFocus::ScreenCentre(const TouchCollider& collider) {
    return Camera::Main().WorldToScreen(collider.WorldBox().Center());
}

bool ButtonFocus::Counts(World& world, TouchCollider& collider) {
    const Node* node = collider.GetNode();
    if (node == nullptr || &node->GetWorld() != &world || !collider.Hittable()) {
        return false;
    }
    const auto* button = node->GetComponent<Button>();
    if (button == nullptr ? node->GetComponent<TextInput>() == nullptr : !button->Interactable()) {
        return false;
    }
    const Camera& camera = Camera::Main();
    const auto width = static_cast<float>(camera.ScreenWidth());
    const auto height = static_cast<float>(camera.ScreenHeight());
    const Rect box = collider.WorldBox();
    const Vec2 a = camera.WorldToScreen({box.x, box.y});
    const Vec2 b = camera.WorldToScreen({box.x + box.width, box.y + box.height});
    if (std::fmin(a.x, b.x) <= 0.0f && std::fmax(a.x, b.x) >= width && std::fmin(a.y, b.y) <= 0.0f &&
        std::fmax(a.y, b.y) >= height) {
        return false;  // fills the view: a shade or a tap-anywhere surface, not a button to ring
    }
    const Vec2 centre = ScreenCentre(collider);
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > width || centre.y > height) {
        return false;
    }
    return Input::Instance().Raycast(world, centre) == &collider;
}

void ButtonFocus::CollectTargets(World& world) {
    targets_.clear();
    for (TouchCollider* collider : TouchCollider::Live()) {
        if (Counts(world, *collider)) {
            targets_.push_back(collider);
        }
    }
}

TouchCollider* ButtonFocus::DefaultTarget() const {
    // A button the screen names first, else the biggest, else the one nearest the middle, else the
    // one nearest the top left: what a player's eye goes to.
    const Camera& camera = Camera::Main();
    const Vec2 middle{camera.ScreenWidth() / 2.0f, camera.ScreenHeight() / 2.0f};
    const auto rank = [&](const TouchCollider* c) {
        const auto* button = c->GetNode()->GetComponent<Button>();
        const Rect box = c->WorldBox();
        const Vec2 at = ScreenCentre(*c);
        return std::array<float, 4>{button != nullptr && button->focusFirst ? 0.0f : 1.0f,
                                    -box.width * box.height, Vec2::Distance(at, middle), at.y + at.x};
    };
    TouchCollider* best = nullptr;
    std::array<float, 4> bestRank{};
    for (TouchCollider* c : targets_) {
        const auto r = rank(c);
        if (best == nullptr || r < bestRank) {
            best = c;
            bestRank = r;
        }
    }
    return best;
}

TouchCollider* ButtonFocus::NextTarget(const TouchCollider& from, Control direction) const {
    const Vec2 way = Direction(direction);
    const Vec2 start = ScreenCentre(from);
    TouchCollider* best = nullptr;
    float bestScore = 0.0f;
    for (TouchCollider* c : targets_) {
        if (c == &from) {
            continue;
        }
        const Vec2 d = ScreenCentre(*c) - start;
        const float along = d.x * way.x + d.y * way.y;
        if (along <= 1.0f) {
            continue;
        }
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        const float score = along + kAcrossWeight * across;
        if (best == nullptr || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

void ButtonFocus::Update(World& world, float /*dt*/) {
    auto& input = Input::Instance();
    if (input.FingerWentDown()) {
        Hide();
    }
    if (TouchCollider* focused = Focused(); focused != nullptr && !Counts(world, *focused)) {
        Hide();
    }
    bool collected = false;
    for (const Control control :
         {Control::Left, Control::Right, Control::Up, Control::Down, Control::Confirm}) {
        while (input.TakeControl(control, kAnyControlDevice)) {
            if (!collected) {
                CollectTargets(world);
                collected = true;
            }
            TouchCollider* focused = Focused();
            if (focused == nullptr) {
                Move(DefaultTarget());  // the first key only shows where the ring is
            } else if (control == Control::Confirm) {
                input.PressWithoutFinger(*focused);
            } else if (TouchCollider* next = NextTarget(*focused, control)) {
                Move(next);
            }
        }
    }
}

void ButtonFocus::Move(TouchCollider* to) {
    if (to == nullptr) {
        return;
    }
    // Leaving a text field ends its typing, as a tap elsewhere would.
    if (TextInput* typing = TextInput::FocusedInput();
        typing != nullptr && typing->GetNode() != to->GetNode()) {
        typing->Unfocus();
    }
    Node* node = to->GetNode();
    if (!ring_) {
        ring_ = Make(SpriteDef{.name = "FocusRing", .parent = node, .sprite = kRingSprite})->GetNode();
        // A slow breath tells the ring from the gold frames screens draw round a chosen item; it
        // breathes on in the pause screen, where game time stands still.
        TweenAlpha& breath = TweenAlpha::Begin(*ring_.Get(), kBreathSeconds, kBreathLow);
        breath.from = 1.0f;
        breath.style = Tweener::Style::PingPong;
        breath.curve = TweenCurve::EaseInOut;
        breath.ignoreTimeScale = true;
    }
    Node* ring = ring_.Get();
    ring->SetParent(node);
    ring->SetActive(true);
    ring->SetDepth(kRingDepth);
    ring->SetLocalPosition({to->Center().x, to->Center().y, 0.0f});
    ring->GetComponent<Sprite>()->SetSize(to->Size() + Vec2{2.0f * kRingMargin, 2.0f * kRingMargin});
    focused_ = to;
}

void ButtonFocus::Hide() {
    if (Node* ring = ring_.Get()) {
        ring->SetActive(false);
    }
    focused_.Reset();
}

void ButtonFocus::SceneUnloading(World& /*world*/, const std::string& /*oldScene*/) {
    focused_.Reset();
    ring_.Reset();
}

}  // namespace Platform
