#pragma once

namespace Platform {
class World;
}

namespace HornRush {

// The first scene of the game: the splash picture with the title.
class SplashScene {
public:
    SplashScene() = delete;

    static constexpr const char* kName = "HR_Splash";

    static void Build(Platform::World& world);
    // Registers the builder under kName.
    static void Register();
};

}  // namespace HornRush
