#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Control.h"
#include "platform/input/Signal.h"
#include "platform/input/Touch.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

union SDL_Event;

namespace Platform {

class TouchCollider;
class World;

// The fingers on the screen and what they do to the widgets. SDL events (or injected ones,
// for tests and the headless players) are queued as they come and applied at the start of
// the next frame, where taps and drags are recognised on the colliders:
//
// - the first finger down drives the gesture; other fingers only show up in the touch list,
//   so a second finger never confuses a drag;
// - press on the topmost collider under the finger (highest effective depth, then latest in
//   tree order), a tap when lifted on the same collider without moving more than the drag
//   threshold, otherwise drag start / drag / drag end on the collider pressed.
class Input {
public:
    static Input& Instance();

    // Distance in UI units a finger moves before a press becomes a drag.
    static constexpr float kDragThreshold = 12.0f;

    // --- feeding ----------------------------------------------------------------------------
    // Mouse (one finger), touch, back key, text typing and window focus events. Returns true
    // when the event was an input event.
    bool HandleEvent(const SDL_Event& event);
    // Injected fingers in screen pixels, as a device would report them.
    void InjectDown(int finger, Vec2 screen);
    void InjectMove(int finger, Vec2 screen);
    void InjectUp(int finger, Vec2 screen);
    void InjectBack();
    void InjectText(const std::string& utf8);
    void InjectKey(int key);  // one of the Key values below
    void InjectControl(Control control, ControlDevice device);
    // Scripted gestures for players without hands, one step per frame: a tap is down in one
    // frame and up in the next; a drag goes down at the first point, moves through the others
    // (framesPerPoint frames each) and is lifted at the last.
    void QueueTap(Vec2 screen, int finger = 0);
    void QueueDrag(const std::vector<Vec2>& path, int framesPerPoint = 1, int finger = 0);
    bool ScriptPending() const { return !script_.empty(); }

    // Applies what came in since the last frame and raises the widget events. The input
    // system calls this first thing in a frame.
    void BeginFrame(World& world);

    // --- reading ----------------------------------------------------------------------------
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // The index-th touch (0 = the first finger down); a default Touch when out of range.
    Touch GetTouch(int index) const;
    // The back key (Escape, the device's back button) went down this frame.
    bool BackKeyDown() const { return backDown_; }
    // Text typed this frame (UTF-8), and editing keys.
    const std::string& TypedText() const { return typedText_; }
    int Backspaces() const { return backspaces_; }
    bool SubmitPressed() const { return submit_; }
    // A finger went down this frame (a player who touches has put the keys and pads down).
    bool FingerWentDown() const { return fingerDown_; }

    // Controls (keys and gamepad buttons) that went down this frame, in the order they came.
    const std::vector<ControlPress>& Controls() const { return controls_; }
    // Whether a control not yet taken came from one of the devices (a ControlDevice mask).
    bool HasControls(unsigned devices) const;
    // Marks every control of the devices taken; returns how many were not taken before.
    int TakeControls(unsigned devices);
    // Marks the first untaken press of the control from one of the devices taken; false when none.
    bool TakeControl(Control control, unsigned devices);
    // Marks the controls of the devices taken and hands them to `fn` one by one.
    template <typename Fn>
    void ForEachUntaken(unsigned devices, Fn&& fn) {
        for (ControlPress& press : controls_) {
            if (!press.taken && (press.device & devices) != 0) {
                press.taken = true;
                fn(press);
            }
        }
    }

    // The topmost hittable collider under a screen point, or nullptr: the ray from the camera
    // through the point.
    TouchCollider* Raycast(Vec2 screen) const;
    TouchCollider* Raycast(World& world, Vec2 screen) const;
    // The collider the gesture finger pressed, while it is down.
    TouchCollider* PressedCollider() const;
    bool Dragging() const { return dragging_; }

    // Raised when the gesture finger goes down, with the collider hit (nullptr for none).
    Signal<TouchCollider*> OnAnyPress;

    // A collider pressed without a finger (a key, a gamepad button): the press, release and tap a
    // finger's tap would raise, in one go. Nothing happens while a finger holds a press.
    void PressWithoutFinger(TouchCollider& collider);

    // Drops every touch, queued event and script (tests, scene resets).
    void Reset();

    // Editing keys, then the keys a replay's viewer answers (pause, speeds, restart).
    enum Key { Backspace = 1, Return = 2, Space = 3, Digit1 = 4, Digit2 = 5, Digit4 = 6, LetterR = 7 };
    // The key (Space .. LetterR) went down this frame.
    bool KeyDown(Key key) const { return (keysDown_ & (1u << key)) != 0; }

private:
    Input() = default;

    enum class Kind { Down, Move, Up, Cancel, Back, Text, Key, Control };
    struct Event {
        Event(Kind k, int f = 0, Vec2 p = {}, std::string t = {}, int k2 = 0)
            : kind(k), finger(f), position(p), text(std::move(t)), key(k2) {}
        Kind kind;
        int finger;
        Vec2 position;
        std::string text;
        int key;
    };
    struct ScriptStep {
        std::vector<Event> events;
    };

    void Apply(World& world, const Event& e);
    void PressBegan(World& world, int finger, Vec2 screen);
    void PressMoved(int finger, Vec2 screen);
    void PressEnded(World& world, int finger, Vec2 screen, bool cancelled);
    int FingerFor(std::int64_t touchId, std::int64_t fingerId);
    Touch* Find(int finger);

    std::vector<Event> queue_;
    // The events being applied this frame, and where the fingers were before them.
    std::vector<Event> applying_;
    std::vector<std::pair<int, Vec2>> before_;
    std::deque<ScriptStep> script_;
    std::vector<Touch> touches_;
    std::vector<Vec2> lastFramePositions_;
    struct FingerKey {
        std::int64_t touch, finger;
        int id;
    };
    std::vector<FingerKey> fingerIds_;
    int nextFinger_ = 1;
    bool mouseDown_ = false;

    // The gesture.
    int gestureFinger_ = -1;
    Vec2 gestureStart_;
    Vec2 gestureLast_;
    Ref<TouchCollider> pressed_;
    bool dragging_ = false;

    bool backDown_ = false;
    std::string typedText_;
    int backspaces_ = 0;
    bool submit_ = false;
    bool fingerDown_ = false;
    unsigned keysDown_ = 0;
    std::vector<ControlPress> controls_;
};

}  // namespace Platform
