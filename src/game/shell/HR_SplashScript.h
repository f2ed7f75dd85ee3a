#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Node;
}

namespace HornRush {

// The splash picture: moves on to the main menu after 2 seconds, or at once when tapped.
class HR_SplashScript : public Platform::Component {
public:
    static constexpr const char* kMainMenuScene = "HR_MainMenu";
    static constexpr float kSplashSeconds = 2.0f;

    // The background picture, with a button for the tap (assigned in the scene).
    Platform::Node* m_Bg = nullptr;

    void LoadMainMenu();

protected:
    void Start() override;
};

}  // namespace HornRush
