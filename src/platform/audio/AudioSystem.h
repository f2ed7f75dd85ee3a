#pragma once

#include "platform/scene/System.h"

namespace Platform {

// Gives the audio engine the frame's unscaled time once a frame (the silent backend's clock).
// Add it once: world.AddSystem<AudioSystem>().
class AudioSystem final : public System {
public:
    void Update(World& world, float dt) override;
};

}  // namespace Platform
