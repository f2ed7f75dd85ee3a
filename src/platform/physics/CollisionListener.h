#pragma once

namespace Platform {

class Node;

// Implemented next to Component by scripts that want to hear about contacts of their node's
// body (class HR_BullScript : public Component, public CollisionListener). Both sides of a
// contact are told, after the physics step in which it began or ended, with the other body's node.
// Only enabled components of active nodes are told.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(Node& /*other*/) {}
    virtual void OnCollisionExit(Node& /*other*/) {}
};

}  // namespace Platform
