#pragma once

#include <filesystem>
#include <string>

#include "platform/scene/Math.h"

namespace Platform {

class FrameOverlay;
class Node;
class World;

// Pictures of what a player would see, drawn with the software renderer into an offscreen
// surface: no window and no display needed. The view is the main camera's (its virtual
// height and centre) over a screen of the picture's size.
class Screenshot {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;

    // Every top-level node of the world (and the overlay, if any, over it), written whole or not at
    // all. False when the file cannot be written, with the reason in `error` when given, else logged.
    static bool RenderWorld(const World& world, const std::filesystem::path& file, int width = kWidth,
                            int height = kHeight, std::string* error = nullptr,
                            FrameOverlay* overlay = nullptr);
    // One subtree, for instance a scene's root.
    static bool RenderTree(const Node& root, const std::filesystem::path& file, int width = kWidth,
                           int height = kHeight, std::string* error = nullptr);
};

}  // namespace Platform
