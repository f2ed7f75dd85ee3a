#pragma once

#include <memory>
#include <vector>

// Declared only, as SDL does, so that holders need no SDL header.
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace Platform {

class Input;

// The game controllers plugged in, through SDL's game controller API: each is opened when it comes
// and closed when it goes, at any time, and its buttons and left stick reach the game as controls:
//
//   d-pad, left stick    Left / Right / Up / Down
//   A                    Confirm
//   left / right shoulder  SlotPrevious / SlotNext
//   B, Back              the back key
//
// A stick counts as pressed past half its travel and again only after it came back under a third,
// so one push is one step.
class Gamepads {
public:
    static constexpr float kStickPressed = 0.5f;
    static constexpr float kStickReleased = 0.3f;

    // Starts SDL's game controller part; without it (logged once) there are simply no gamepads.
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    bool Started() const { return started_; }
    int Count() const { return static_cast<int>(pads_.size()); }

    // A controller event (plugged, unplugged, button, axis) into the controls; false for any other.
    bool HandleEvent(const SDL_Event& event, Input& input);
    // Where no window pumps events (headless runs, tests): SDL's controller events of the moment,
    // handled; the raw joystick events behind them are dropped.
    void Poll(Input& input);

private:
    struct Closer {
        void operator()(SDL_GameController* controller) const;
    };
    struct Pad {
        std::unique_ptr<SDL_GameController, Closer> controller;
        int instance = -1;
        int stickX = 0;  // -1, 0, 1: which way the stick was last counted as pressed
        int stickY = 0;
    };

    void Open(int deviceIndex);
    void Close(int instance);
    Pad* Find(int instance);
    static void Stick(int& held, float value, Input& input, bool horizontal);

    bool started_ = false;
    std::vector<Pad> pads_;
};

}  // namespace Platform
