#pragma once

namespace Platform::Physics {

class Body;

enum class ContactPhase { Begin, End };

// One change of touching between two bodies of a space. Collected while the space steps (Box2D
// forbids changing the world inside its callbacks) and handed out after the step; the bodies are
// valid until one of them is destroyed, which also drops its pending events.
struct ContactEvent {
    Body* a = nullptr;
    Body* b = nullptr;
    ContactPhase phase = ContactPhase::Begin;
};

}  // namespace Platform::Physics
