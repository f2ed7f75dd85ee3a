#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Label;
class Node;
}  // namespace Platform

namespace HornRush {

class Card;

// One card shown large: its glowing icon, its full picture and its four numbers. Opened from a
// card picture of the main menu it grows out of that picture into the centre; the new-card
// pop-up shows it in place.
class HR_CardInfoScreen : public Platform::Component {
public:
    Platform::Node* spr_BullIcon = nullptr;
    Platform::Node* spr_BullFullIcon = nullptr;
    Platform::Label* lbl_Mana = nullptr;
    Platform::Label* lbl_Weight = nullptr;
    Platform::Label* lbl_Damage = nullptr;
    Platform::Label* lbl_Speed = nullptr;
    Platform::Button* m_ClosedButton = nullptr;
    Platform::Button* m_OverLayButton = nullptr;
    // The part that grows out of the tapped picture (the shade stays where it is); this node
    // when not assigned.
    Platform::Node* m_Panel = nullptr;

    // `from` is the tapped picture, or nullptr to show the panel where it is.
    void Show(const std::shared_ptr<Card>& card, Platform::Node* from);
    // Hides the whole pop-up; the close button plays the tap sound, the shade does not.
    void Close(bool withSound);
    // The card shown last (nullptr before the first Show).
    const std::shared_ptr<Card>& ShownCard() const { return card_; }

protected:
    void Awake() override;

private:
    std::shared_ptr<Card> card_;
};

}  // namespace HornRush
