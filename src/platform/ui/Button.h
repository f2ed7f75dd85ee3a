#pragma once

#include "platform/input/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace Platform {

class TouchCollider;

// A touch target with feedback: its TouchCollider (added if the node has none, sized with the
// node's widget) raises the tap and drag events, and the node's widgets are tinted while the
// finger is down, or greyed while the button is not interactable.
class Button : public Component {
public:
    Color pressedTint = Color(0.78f, 0.78f, 0.78f);
    Color disabledTint = Color(0.55f, 0.55f, 0.55f);
    // The button the keyboard's focus goes to first on its screen (the safe answer of a prompt).
    bool focusFirst = false;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool Pressed() const { return pressed_; }
    TouchCollider* Collider() const;

    Signal<> OnTap;
    Signal<> OnDragStart;
    Signal<Vec2> OnDrag;
    Signal<> OnDragEnd;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ApplyTint();

    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace Platform
