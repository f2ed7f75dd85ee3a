#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace Platform {

void PhysicsSystem::Add(PhysicsWorld& world) {
    if (std::find(worlds_.begin(), worlds_.end(), &world) == worlds_.end()) {
        worlds_.push_back(&world);
    }
}

void PhysicsSystem::Remove(PhysicsWorld& world) {
    std::erase(worlds_, &world);
}

void PhysicsSystem::FixedStep(World& /*world*/, float dt) {
    // No game code runs inside a step, so the list cannot change under it.
    for (PhysicsWorld* w : worlds_) {
        w->Step(dt);
    }
}

void PhysicsSystem::AfterFixedStep(World& /*world*/, float /*dt*/) {
    // Most steps begin and end no contact: then no listener runs and nothing below can change.
    if (std::none_of(worlds_.begin(), worlds_.end(),
                     [](const PhysicsWorld* w) { return w->HasContacts(); })) {
        return;
    }
    // Listeners may switch lanes on and off: walk a copy, skipping worlds that left the list
    // meanwhile (a world leaves it when it is disabled or destroyed, so the pointer is then unused).
    scratch_.assign(worlds_.begin(), worlds_.end());
    for (PhysicsWorld* w : scratch_) {
        if (std::find(worlds_.begin(), worlds_.end(), w) != worlds_.end() && w->IsActiveAndEnabled()) {
            w->DeliverContacts();
        }
    }
}

}  // namespace Platform
