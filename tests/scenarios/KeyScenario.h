#pragma once

#include <SDL.h>

#include "platform/input/Input.h"
#include "support/Harness.h"

namespace Scenario {

// A keyboard as the window hands it to the game: SDL key events into the input module, a frame
// between the key going down and coming up.
class Keys {
public:
    explicit Keys(TestSupport::Harness& harness) : harness_(harness) {}

    // A US layout: the key where the scancode is, the keycode it types there.
    void Press(SDL_Scancode scancode, SDL_Keycode key) {
        Send(SDL_KEYDOWN, scancode, key);
        harness_.Frames(1);
        Send(SDL_KEYUP, scancode, key);
        harness_.Frames(1);
    }
    // Hand slot 1-4; lane 1-5 from the left (the row below the digits).
    void Slot(int n) { Press(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + n - 1), SDLK_1 + n - 1); }
    void Lane(int n) {
        constexpr SDL_Scancode kRow[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R,
                                         SDL_SCANCODE_T};
        constexpr SDL_Keycode kKeys[] = {SDLK_q, SDLK_w, SDLK_e, SDLK_r, SDLK_t};
        Press(kRow[n - 1], kKeys[n - 1]);
    }
    void Enter() { Press(SDL_SCANCODE_RETURN, SDLK_RETURN); }
    void Escape() { Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }
    void Left() { Press(SDL_SCANCODE_LEFT, SDLK_LEFT); }
    void Right() { Press(SDL_SCANCODE_RIGHT, SDLK_RIGHT); }
    void Up() { Press(SDL_SCANCODE_UP, SDLK_UP); }
    void Down() { Press(SDL_SCANCODE_DOWN, SDLK_DOWN); }

private:
    static void Send(Uint32 type, SDL_Scancode scancode, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        Platform::Input::Instance().HandleEvent(event);
    }

    TestSupport::Harness& harness_;
};

}  // namespace Scenario
