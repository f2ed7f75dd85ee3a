/*
 * Answers whether a node can be tapped, at which pixel, and where a named neighbour is. The reach
 * test casts a ray at the same point that ScreenPointOf returns, so the answer holds for a tap
 * sent there.
 */
#include "app/PilotWidgets.h"

#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace HornRush::App {

// A node already being destroyed counts as not shown, even while it is still active.
bool PilotWidgets::Shown(const Platform::Node* node) {
    return node != nullptr && node->ActiveInHierarchy() && !node->IsDestroying();
}

bool PilotWidgets::Reachable(Platform::World& world, const Platform::Node* node) {
    if (!Shown(node)) {
        return false;
    }
    const auto* collider = node->GetComponent<Platform::TouchCollider>();
    if (collider == nullptr || !collider->Hittable()) {
        return false;
    }
    // Another collider answering at this point, even one of the node's own children, makes the
    // node unreachable.
    return Platform::Input::Instance().Raycast(world, ScreenPointOf(*node)) == collider;
}

Platform::Vec2 PilotWidgets::WorldToScreen(Platform::Vec2 world) {
    return Platform::Camera::Main().WorldToScreen(world);
}

Platform::Vec2 PilotWidgets::ScreenPointOf(const Platform::Node& node) {
    Platform::Vec2 world = node.WorldPosition().XY();
    if (const auto* collider = node.GetComponent<Platform::TouchCollider>()) {
        world = collider->WorldBox().Center();
    }
    return WorldToScreen(world);
}

// Each step up searches the whole subtree again, including the part already searched. A null from
// gives null.
Platform::Node* PilotWidgets::FindNear(Platform::Node* from, std::string_view name) {
    for (Platform::Node* level = from; level != nullptr; level = level->Parent()) {
        if (level->Name() == name) {
            return level;
        }
        if (Platform::Node* found = level->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace HornRush::App
