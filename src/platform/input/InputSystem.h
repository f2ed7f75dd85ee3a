#pragma once

#include "platform/scene/System.h"

namespace Platform {

// Plugs Input into the frame: queued touches, keys and scripted gestures are applied, and the
// widget events raised, before anything else in a frame.
class InputSystem : public System {
public:
    void BeginFrame(World& world) override;
    void SceneUnloading(World& world, const std::string& oldScene) override;
};

}  // namespace Platform
