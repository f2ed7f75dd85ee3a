#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Button;
}

namespace HornRush {

// "Leave the match?" over a live match: leaving ends it here as abandoned (the other player wins)
// and then quits or opens the main menu; staying hides the prompt. The match runs on meanwhile;
// once its outcome is decided there is nothing left to ask and the prompt goes by itself.
class HR_LeaveMatchPrompt : public Platform::Component {
public:
    Platform::Button* m_LeaveButton = nullptr;
    Platform::Button* m_StayButton = nullptr;

    // Shows the prompt; quitAfter: the player closed the window, so leaving quits the program.
    void Ask(bool quitAfter);
    void LeaveButtonOnTap();
    void StayButtonOnTap(bool withSound);

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    bool quitAfter_ = false;
};

}  // namespace HornRush
