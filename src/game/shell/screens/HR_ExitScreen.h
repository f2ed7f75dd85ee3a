#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Button;
}

namespace HornRush {

// "Leave the game?": yes quits the application, no hides the prompt.
class HR_ExitScreen : public Platform::Component {
public:
    Platform::Button* m_YesButton = nullptr;
    Platform::Button* m_NoButton = nullptr;

    void YesButtonOnTap();
    void NoButtonOnTap();

protected:
    void Awake() override;
};

}  // namespace HornRush
