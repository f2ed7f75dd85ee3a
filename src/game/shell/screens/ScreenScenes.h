#pragma once

namespace HornRush {

// Registers what the screens add to the game: the main menu scene, and the overlays of the match
// scene (after the battle's own registration).
class ScreenScenes {
public:
    ScreenScenes() = delete;

    static void RegisterAll();
};

}  // namespace HornRush
