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

// One row of the rules screen's spell tab: icon, mana and the card's description, and the two
// buttons that change its mana on this device (shown only in designer mode).
class HR_RuleSpellCard : public Platform::Component {
public:
    Platform::Node* spr_Icon = nullptr;
    Platform::Label* lbl_Mana = nullptr;
    Platform::Label* lbl_Details = nullptr;
    Platform::Button* m_ManaIncButton = nullptr;
    Platform::Button* m_ManaDecButton = nullptr;
    std::shared_ptr<Card> card;

    void Fill(std::shared_ptr<Card> rowCard);

protected:
    void Start() override;

private:
    void Refresh();
};

}  // namespace HornRush
