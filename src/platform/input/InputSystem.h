#pragma once

#include "platform/scene/System.h"

namespace Platform {

// Plugs Input into the frame: queued touches, keys and scripted gestures are applied, and the
// widget events raised, before anything else in a frame.
class InputSystem : public System {
public:
    void BeginFrame(World& world) override;
    // The player's taps and keys are answered while the world waits too.
    void HeldFrame(World& world) override { BeginFrame(world); }
    void SceneUnloading(World& world, const std::string& oldScene) override;
};

}  // namespace Platform
