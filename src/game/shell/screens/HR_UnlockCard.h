#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Button;
class Node;
}  // namespace Platform

namespace HornRush {

class HR_CardInfoScreen;

// The new-card pop-up after a tutorial match: two seconds after the result appears, the card the
// player has just unlocked slides in from the left.
class HR_UnlockCard : public Platform::Component {
public:
    HR_CardInfoScreen* cardInfoScreen = nullptr;
    Platform::Node* m_Bg_OverLay = nullptr;
    Platform::Button* m_ClosedButton = nullptr;
    Platform::Node* m_NewCardBase = nullptr;

    // Shows the pop-up and presents the card unlocked by tutorial match i + 1.
    void Present(std::int32_t iTutorailIndex);
    Platform::Routine showUnlockCard(std::int32_t iTutorailIndex);
    // The close button and the device's back key: tap sound, then the pop-up hides.
    void ClosedOnTap();

protected:
    void Awake() override;
};

}  // namespace HornRush
