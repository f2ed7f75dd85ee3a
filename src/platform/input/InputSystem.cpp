#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace Platform {

void InputSystem::BeginFrame(World& world) {
    Input::Instance().BeginFrame(world);
}

void InputSystem::SceneUnloading(World& /*world*/, const std::string& /*oldScene*/) {
    // A finger held across a scene change is not a gesture on the new scene's widgets; the
    // touch list itself goes on, as the device still reports it.
}

}  // namespace Platform
