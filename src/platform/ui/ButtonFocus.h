#pragma once

#include <vector>

#include "platform/input/Control.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/System.h"

namespace Platform {

class Button;
class Node;
class TouchCollider;

// The keyboard's and gamepad's way over the buttons of a screen: the arrows (d-pad, stick) move a
// gold ring to the nearest button that way, Enter (A) presses the ringed one as a tap would. Only
// what a finger could tap now counts: an interactable button on the screen with nothing over its
// middle (a pop-up's buttons, never those under its shade), and no surface that fills the whole view
// (a shade, a tap-anywhere picture). Text fields count too; Enter on one starts typing.
//
// It reads the controls after every component's Update, so the ones a screen or the match took
// (the hand and the lanes) never move it. The ring shows from the first arrow or Enter (which only
// shows it) until a finger goes down, its button stops counting, or the scene changes.
class ButtonFocus : public System {
public:
    static constexpr const char* kRingSprite = "ui_screens_focus_ring";
    // Units the ring stands off the button's edge, and its depth over the button's own parts.
    static constexpr float kRingMargin = 10.0f;
    static constexpr int kRingDepth = 50;
    // The ring's breath: from full to this opacity and back, each way in this many seconds.
    static constexpr float kBreathLow = 0.45f;
    static constexpr float kBreathSeconds = 0.6f;

    // The ringed button's collider, or nullptr while no ring shows.
    TouchCollider* Focused() const;

    void Update(World& world, float dt) override;
    // Keys and pads still reach the buttons while the world waits (a prompt over a held match).
    void HeldFrame(World& world) override { Update(world, 0.0f); }
    void SceneUnloading(World& world, const std::string& oldScene) override;

private:
    // Whether a finger could tap the collider now (see above).
    static bool Counts(World& world, TouchCollider& collider);
    static Vec2 ScreenCentre(const TouchCollider& collider);
    void CollectTargets(World& world);
    TouchCollider* DefaultTarget() const;
    TouchCollider* NextTarget(const TouchCollider& from, Control direction) const;
    void Move(TouchCollider* to);
    void Hide();

    Ref<TouchCollider> focused_;
    Ref<Node> ring_;
    std::vector<TouchCollider*> targets_;
};

}  // namespace Platform
