#pragma once

namespace Platform {
class World;
}

namespace HornRush {

// The scene "HR_MainMenu": the menu with the player's panel, the card row and the two match
// buttons, plus its settings, rules, card details, exit prompt and picker.
class MainMenuScene {
public:
    MainMenuScene() = delete;

    static constexpr const char* kName = "HR_MainMenu";

    static void Build(Platform::World& world);
    static void Register();
};

}  // namespace HornRush
