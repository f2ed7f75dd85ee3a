#pragma once

namespace Platform {
class World;
}

namespace HornRush {

class HR_InGameManager;

// The screens of the match scene: versus, the two result screens, the new-card pop-up, the pause
// screen, the picker and the tutorial pop-up. They are added to the scene the battle builds and
// handed to its match controller through the controller's hand-over fields, so the battle never
// depends on the screens.
class MatchScreens {
public:
    MatchScreens() = delete;

    // Builds the overlays into the scene and wires them to the match controller (if there is
    // one). A scene that already has them is left alone.
    static void Attach(Platform::World& world, HR_InGameManager* manager);
    // Makes every build of "HR_InGame" attach the overlays; calling it again changes nothing.
    static void Register();
};

}  // namespace HornRush
