#pragma once

namespace HornRush::App {

// The game's three scenes, registered by name with their builders.
class GameScenes {
public:
    GameScenes() = delete;

    static constexpr const char* kSplash = "HR_Splash";
    static constexpr const char* kMainMenu = "HR_MainMenu";
    static constexpr const char* kInGame = "HR_InGame";

    // Registers every scene builder (again is harmless).
    static void RegisterAll();
};

}  // namespace HornRush::App
