#pragma once

#include <functional>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace HornRush {

// A template ("prefab") assigned in a scene: builds one object, under `parent` or at the top level
// of the scene when parent is nullptr, and returns it.
using NodeTemplate = std::function<Platform::Node*(Platform::World& world, Platform::Node* parent)>;

// Builds a copy of the template. Its components wake after the template has wired them, as an
// object made from a template does; nullptr when no template is assigned.
inline Platform::Node* Instantiate(const NodeTemplate& nodeTemplate, Platform::World& world,
                                   Platform::Node* parent = nullptr) {
    if (!nodeTemplate) {
        return nullptr;
    }
    Platform::World::AwakeScope scope(world);
    return nodeTemplate(world, parent);
}

}  // namespace HornRush
