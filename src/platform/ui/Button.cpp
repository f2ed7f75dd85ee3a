/*
 * Makes a node act as a button by passing on the signals of its TouchCollider and tinting its
 * widgets. Awake finds or adds the collider and connects it; after that, changes of pressed_ or
 * interactable_ are followed by ApplyTint, which works out the tint afresh from both.
 */
#include "platform/ui/Button.h"

#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

namespace Platform {

TouchCollider* Button::Collider() const {
    return GetComponent<TouchCollider>();
}

void Button::Awake() {
    TouchCollider* collider = Collider();
    if (collider == nullptr) {
        collider = GetNode()->AddComponent<TouchCollider>();
    }
    // A zero size counts as not set; a size chosen beforehand is kept.
    if (collider->Size() == Vec2{}) {
        if (auto* widget = GetComponent<Widget>()) {
            collider->SetSize(widget->Size());
        }
    }
    // SetInteractable may have run before the collider existed.
    collider->SetEnabled(interactable_);
    collider->OnPress.Add([this](bool down) {
        pressed_ = down;
        ApplyTint();
    });
    collider->OnTap.Add([this] { OnTap.Raise(); });
    collider->OnDragStart.Add([this] { OnDragStart.Raise(); });
    collider->OnDrag.Add([this](Vec2 d) { OnDrag.Raise(d); });
    collider->OnDragEnd.Add([this] { OnDragEnd.Raise(); });
    ApplyTint();
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (on == false) {
        // Otherwise a button disabled under the finger would still count as pressed.
        pressed_ = false;
    }
    if (GetNode() != nullptr) {
        if (TouchCollider* collider = Collider()) {
            collider->SetEnabled(on);
        }
        ApplyTint();
    }
}

void Button::ApplyTint() {
    if (GetNode() == nullptr) {
        return;
    }
    // Disabled outranks pressed.
    const Color tint = !interactable_ ? disabledTint : (pressed_ ? pressedTint : Color::White());
    for (Widget* w : GetComponents<Widget>()) {
        w->SetStateTint(tint);
    }
}

}  // namespace Platform
