#pragma once

#include <vector>

#include "platform/scene/System.h"

namespace Platform {

class PhysicsWorld;

// Runs the lanes' physics inside the frame's fixed 60 Hz steps: after the components'
// FixedUpdate (where bulls set their forces) every enabled PhysicsWorld steps, then each one's
// contacts are delivered to both nodes. Add it once: world.AddSystem<PhysicsSystem>().
class PhysicsSystem final : public System {
public:
    void FixedStep(World& world, float dt) override;
    void AfterFixedStep(World& world, float dt) override;

    std::size_t WorldCount() const { return worlds_.size(); }
    // In the order they step.
    const std::vector<PhysicsWorld*>& Worlds() const { return worlds_; }

private:
    friend class PhysicsWorld;
    void Add(PhysicsWorld& world);
    void Remove(PhysicsWorld& world);

    std::vector<PhysicsWorld*> worlds_;
    std::vector<PhysicsWorld*> scratch_;
};

}  // namespace Platform
