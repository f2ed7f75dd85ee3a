#pragma once

#include <vector>

#include "game/shell/NodeTemplate.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Node;
class Table;
}  // namespace Platform

namespace HornRush {

class HR_RuleBullCard;
class HR_RuleSpellCard;

// The rules screen: every card of the catalogue with its numbers, in a bulls tab and a spells tab.
// Each tab's rows are built the first time the tab opens.
class HR_RulesScript : public Platform::Component {
public:
    Platform::Button* m_BullsButton = nullptr;
    Platform::Button* m_SpellsButton = nullptr;
    Platform::Button* m_BackButton = nullptr;
    Platform::Node* m_Bull_Arrow = nullptr;
    Platform::Node* m_Spell_Arrow = nullptr;
    Platform::Node* m_Bull_Header = nullptr;
    Platform::Node* m_Spell_Header = nullptr;
    Platform::Node* bull_scrollView = nullptr;
    Platform::Table* bull_table = nullptr;
    NodeTemplate bull_pfb_RuleCard;
    Platform::Node* spell_scrollView = nullptr;
    Platform::Table* spell_table = nullptr;
    NodeTemplate spell_pfb_RuleCard;

    std::vector<HR_RuleBullCard*> listBulls;
    std::vector<HR_RuleSpellCard*> listSpells;

    void BullsButtonOnTap();
    void SpellsButtonOnTap();
    void BackButtonOnTap();

protected:
    void Start() override;

private:
    void ShowBulls();
    void ShowSpells();
    void SelectTab(bool bulls);
};

}  // namespace HornRush
