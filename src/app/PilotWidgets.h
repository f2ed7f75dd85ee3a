#pragma once

#include <string_view>

#include "platform/scene/Math.h"

namespace Platform {
class Node;
class World;
}  // namespace Platform

namespace HornRush::App {

// How the built-in players see the widgets a person would touch.
class PilotWidgets {
public:
    PilotWidgets() = delete;

    // On screen: the node exists and is active with all its parents.
    static bool Shown(const Platform::Node* node);
    // Shown, with a touch target that a finger at its centre would hit (nothing drawn over it).
    static bool Reachable(Platform::World& world, const Platform::Node* node);
    // Where a finger lands on the node: the centre of its touch target, else its position, in
    // screen pixels from the top-left.
    static Platform::Vec2 ScreenPointOf(const Platform::Node& node);
    static Platform::Vec2 WorldToScreen(Platform::Vec2 world);
    // The nearest node of that name around `from`: its own subtree first, then its parent's, and
    // so on up to the top (buttons of one panel are found next to each other).
    static Platform::Node* FindNear(Platform::Node* from, std::string_view name);
};

}  // namespace HornRush::App
