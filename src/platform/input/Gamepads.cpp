/*
 * Turns SDL's controller events into calls on Input, which only queues them, so a button reaches
 * the game when Input next begins a frame. Events come in through HandleEvent, one at a time, or
 * through Poll, which takes them off SDL's queue itself and hands them to HandleEvent. Plugged and
 * unplugged events keep the list of open pads up to date. An axis event looks its pad up there,
 * because a stick needs its last counted direction, while buttons need no pad.
 */
#include "platform/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace Platform {

void Gamepads::Closer::operator()(SDL_GameController* controller) const {
    SDL_GameControllerClose(controller);
}

Gamepads::Gamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warn("No gamepads: SDL's game controller part did not start ({})", SDL_GetError());
        return;
    }
    // Set only on success: Poll and the destructor test it, so a subsystem that did not start is
    // neither polled nor shut down.
    started_ = true;
    // Controllers plugged in before the start come as "added" events with the first poll.
}

Gamepads::~Gamepads() {
    // Closes the controllers while the subsystem still runs. Left to the member's own destruction,
    // they would be closed after SDL_QuitSubSystem, since members go after this body.
    pads_.clear();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

Gamepads::Pad* Gamepads::Find(int instance) {
    for (Pad& pad : pads_) {
        if (pad.instance == instance) {
            return &pad;
        }
    }
    return nullptr;
}

void Gamepads::Open(int deviceIndex) {
    // An added event names a device index, which shifts as devices come and go. The instance id
    // stays with the device while it is plugged in, so that is what is stored and compared.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || Find(instance) != nullptr) {
        return;  // gone again, or already open
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warn("A gamepad could not be opened: {}", SDL_GetError());
        return;
    }
    Pad pad;
    pad.controller.reset(controller);
    pad.instance = instance;
    pads_.push_back(std::move(pad));
    const char* name = SDL_GameControllerName(controller);
    Log::Info("Gamepad connected: {}", name != nullptr ? name : "unnamed");
}

void Gamepads::Close(int instance) {
    const auto gone = std::remove_if(pads_.begin(), pads_.end(),
                                     [instance](const Pad& p) { return p.instance == instance; });
    if (gone != pads_.end()) {
        pads_.erase(gone, pads_.end());
        Log::Info("Gamepad disconnected");
    }
}

void Gamepads::Stick(int& held, float value, Input& input, bool horizontal) {
    // Between the two limits nothing changes, which keeps a trembling stick from counting twice.
    // The values 0.6, 0.4, 0.6, 0.2, 0.6 give a press at the first and the last only: 0.4 leaves
    // `held` at 1, 0.2 clears it. A flip straight from 0.6 to -0.6 counts at once, as `way` then
    // differs from `held`.
    const int way = value >= kStickPressed ? 1 : (value <= -kStickPressed ? -1 : 0);
    if (std::fabs(value) < kStickReleased) {
        held = 0;
        return;
    }
    if (way == 0 || way == held) {
        return;
    }
    held = way;
    if (horizontal) {
        input.InjectControl(way < 0 ? Control::Left : Control::Right, kGamepad);
    } else {
        input.InjectControl(way < 0 ? Control::Up : Control::Down, kGamepad);  // SDL's y runs down
    }
}

bool Gamepads::HandleEvent(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is the instance id, unlike the device index of the added event.
            Close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    input.InjectControl(Control::Confirm, kGamepad);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                    input.InjectBack();
                    break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                    input.InjectControl(Control::SlotPrevious, kGamepad);
                    break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                    input.InjectControl(Control::SlotNext, kGamepad);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    input.InjectControl(Control::Left, kGamepad);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    input.InjectControl(Control::Right, kGamepad);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    input.InjectControl(Control::Up, kGamepad);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    input.InjectControl(Control::Down, kGamepad);
                    break;
                default:
                    break;
            }
            return true;
        case SDL_CONTROLLERBUTTONUP:
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = Find(event.caxis.which);
            const float value = static_cast<float>(event.caxis.value) / 32767.0f;
            if (pad != nullptr && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                Stick(pad->stickX, value, input, true);
            } else if (pad != nullptr && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                Stick(pad->stickY, value, input, false);
            }
            return true;
        }
        default:
            return false;
    }
}

void Gamepads::Poll(Input& input) {
    if (!started_) {
        return;
    }
    SDL_PumpEvents();
    std::array<SDL_Event, 32> events{};
    for (;;) {
        // Takes only the controller range and leaves other events queued. A full batch may have
        // more behind it, so the loop goes on: 40 waiting events come as 32 and then 8. An error
        // returns -1, which handles nothing and ends the loop.
        const int n = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                     SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
        for (int i = 0; i < n; ++i) {
            HandleEvent(events[static_cast<std::size_t>(i)], input);
        }
        if (n < static_cast<int>(events.size())) {
            break;
        }
    }
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

}  // namespace Platform
