/*
 * Gives a world its standard systems, adding each only when the world has none of that type. A
 * system put in beforehand is therefore kept, and calling this again on the same world adds no
 * duplicates.
 */
#include "platform/app/StandardSystems.h"

#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/ButtonFocus.h"

namespace Platform {

void AddStandardSystems(World& world) {
    if (world.GetSystem<InputSystem>() == nullptr) {
        world.AddSystem<InputSystem>();
    }
    if (world.GetSystem<PhysicsSystem>() == nullptr) {
        world.AddSystem<PhysicsSystem>();
    }
    if (world.GetSystem<AudioSystem>() == nullptr) {
        world.AddSystem<AudioSystem>();
    }
    if (world.GetSystem<ButtonFocus>() == nullptr) {
        world.AddSystem<ButtonFocus>();
    }
}

}  // namespace Platform
