#pragma once

#include <array>
#include <cstddef>

#include "platform/input/Control.h"
#include "platform/scene/Component.h"

namespace Platform {
class Node;
}

namespace HornRush {

class HR_CardPlayInput;
class HR_PlayerScript;
class HR_SlotScript;

// Card play by keyboard and gamepad for one side played on this device. Keys 1-4 (the gamepad's
// shoulder buttons: the previous or next card that can be played) pick a hand slot, the lane keys or
// left/right (d-pad, stick) move a lane cursor, Enter (A) plays the picked card on that lane. It acts
// only through the side's tap handlers, so a key plays exactly as a tap does (mana, start places,
// the tutorial's locks), and only while a finger could tap the side's lanes: while a pop-up or the
// pause screen covers them the keys are left to the menus. Slots and lanes count from the player's
// own left, so a player sitting at the top (a second player on the gamepad) steers as they see it.
//
// Who drives which side: with one side played here, the keyboard and every gamepad drive it; with
// two (a two-player match on one device), the keyboard drives the side at the bottom and the
// gamepads the side at the top.
class HR_DeviceCardPlay : public Platform::Component {
public:
    static constexpr int kLanes = 5;
    // The lane cursor's light while no card is picked: a hint of where Enter would go.
    static constexpr float kCursorOnlyOpacity = 0.4f;

    // Puts the keys and gamepads on a human side (once; the side's card play input must be connected).
    static void Attach(HR_PlayerScript& side);

    // The devices (ControlDevice bits) that drive this side now; 0 when none.
    unsigned Devices() const;
    // The lane cursor, 0-4 from the player's left; -1 before the first key (then the middle lane).
    int LaneCursor() const { return laneCursor_; }

protected:
    void Update(float dt) override;

private:
    static bool PlayedHere(const HR_PlayerScript& side);
    // Whether the side's player sits at the top, looking at the screen the other way up.
    bool SeenFromTop() const;
    // The side's hand slots / lane targets from the player's left (up to the array's size).
    std::size_t SlotsFromLeft(std::array<HR_SlotScript*, 8>& out) const;
    std::size_t LanesFromLeft(std::array<Platform::Node*, kLanes>& out) const;
    // Whether a finger could tap the lane target now (nothing lies over it).
    static bool Tappable(Platform::Node* target);

    void Apply(Platform::Control control);
    void PickSlot(int fromLeft);
    void StepSlot(int step);
    void MoveLane(int step);
    void Play();
    void ShowCursor();
    void HideCursor();

    HR_PlayerScript* side_ = nullptr;
    HR_CardPlayInput* input_ = nullptr;
    int laneCursor_ = -1;
    // The keys are in use: the cursor's light shows until a finger goes down.
    bool active_ = false;
    Platform::Node* lit_ = nullptr;
    float litOpacity_ = 0.0f;
};

}  // namespace HornRush
