#pragma once

namespace Platform {

// What a key or a gamepad button asks for, beside the fingers: a direction (a focus over buttons, a
// lane), pressing what is chosen, or a hand slot and a lane by number. The game decides what each
// means where it is; what is left over moves the focus over the buttons.
enum class Control {
    Left,
    Right,
    Up,
    Down,
    Confirm,
    Slot1,
    Slot2,
    Slot3,
    Slot4,
    SlotPrevious,
    SlotNext,
    Lane1,
    Lane2,
    Lane3,
    Lane4,
    Lane5,
};

// Where a control came from, as bits so that a reader can take several at once.
enum ControlDevice : unsigned {
    kKeyboard = 1u << 0,
    kGamepad = 1u << 1,
};
constexpr unsigned kAnyControlDevice = kKeyboard | kGamepad;

// One control that went down this frame; `taken` once a reader acted on it.
struct ControlPress {
    Control control;
    ControlDevice device;
    bool taken = false;
};

}  // namespace Platform
