#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace Platform

namespace HornRush {

class ScreenAnchor;

// The versus presentation before a match against the computer: the two halves slam in, a white
// flash, the pulsing logo, and the two player cards slide in, the local player's own and a freshly
// named computer opponent. Two seconds after the cards start to move the match begins by itself.
class HR_VsScreen : public Platform::Component {
public:
    Platform::Sprite* BgTop = nullptr;
    Platform::Sprite* BgBottom = nullptr;
    ScreenAnchor* BgTopAnchor = nullptr;
    ScreenAnchor* BgBottomAnchor = nullptr;
    Platform::Sprite* vs_screen_Line_left = nullptr;
    Platform::Sprite* vs_screen_Line_right = nullptr;
    Platform::Node* vs_screen_Logo = nullptr;
    Platform::Node* m_WhiteBg = nullptr;
    Platform::Node* m_RedPlayerContainer = nullptr;
    Platform::Node* m_BluePlayerContainer = nullptr;
    Platform::Label* lbl_BluePlayerName = nullptr;
    Platform::Node* m_BluePlayerIcon = nullptr;
    Platform::Label* lbl_RedPlayerName = nullptr;
    Platform::Node* m_RedPlayerIcon = nullptr;
    Platform::Button* m_ReFreshButton = nullptr;
    Platform::Button* m_BackButton = nullptr;

    static constexpr float kStartDelay = 2.0f;

    // Shows the screen and runs the presentation.
    void Present();
    Platform::Routine ShowVsScreen();
    void StartTheGame();
    // fromButton is false for the device's back key (no tap sound).
    void BackButtonOnTap(bool fromButton);
    void ReFreshButtonOnTap();

protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

private:
    void ApplySizing();
};

}  // namespace HornRush
