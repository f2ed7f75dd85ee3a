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

// One row of the rules screen's bull tab: icon, mana, weight, damage and speed, and the eight
// buttons that raise or lower a number on this device (shown only in designer mode).
class HR_RuleBullCard : public Platform::Component {
public:
    Platform::Node* spr_Icon = nullptr;
    Platform::Label* lbl_Mana = nullptr;
    Platform::Label* lbl_Weight = nullptr;
    Platform::Label* lbl_Damage = nullptr;
    Platform::Label* lbl_Speed = nullptr;
    Platform::Button* m_ManaIncButton = nullptr;
    Platform::Button* m_ManaDecButton = nullptr;
    Platform::Button* m_WeightIncButton = nullptr;
    Platform::Button* m_WeightDecButton = nullptr;
    Platform::Button* m_DamageIncButton = nullptr;
    Platform::Button* m_DamageDecButton = nullptr;
    Platform::Button* m_SpeedIncButton = nullptr;
    Platform::Button* m_SpeedDecButton = nullptr;
    std::shared_ptr<Card> card;

    void Fill(std::shared_ptr<Card> rowCard);

protected:
    void Start() override;

private:
    void Refresh();
};

}  // namespace HornRush
