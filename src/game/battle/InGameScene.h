#pragma once

#include <functional>

namespace Platform {
class World;
}

namespace HornRush {

class HR_InGameManager;

// The match scene "HR_InGame": the field with its five lanes, both sides' bands, the match HUD, the
// tutorial's elements, and the controller that runs them. The side this device plays sits at the
// bottom (blue, unless the match setup puts red there: then the field is drawn turned round); the
// other side sits at the top, drawn mirrored.
class InGameScene {
public:
    InGameScene() = delete;

    static constexpr const char* kName = "HR_InGame";

    // Lane layout, in UI units (the lanes' local units are the same).
    static constexpr int kLanes = 5;
    static constexpr float kLaneSpacing = 114.0f;
    static constexpr float kLaneWidth = 108.0f;
    static constexpr float kLaneLength = 660.0f;
    // The end markers' local y; the start points are twice that.
    static constexpr float kEndMarkerY = 130.0f;

    static void Build(Platform::World& world);
    static void Register();

    // Screens built on the match controller add their overlays here; each runs at the end of
    // every build of the scene.
    using Extension = std::function<void(Platform::World&, HR_InGameManager&)>;
    static void AddExtension(Extension extension);
};

}  // namespace HornRush
