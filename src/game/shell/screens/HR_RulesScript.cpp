/*
 * Runs a two-tab card list whose rows are created on demand. Start wires the buttons and opens the
 * bulls tab; a tab tap hides the other scroll view, shows its own and then restyles buttons,
 * arrows and headers. The row lists double as the record of what has been built, so later openings
 * reuse the same rows.
 */
#include "game/shell/screens/HR_RulesScript.h"

#include "game/battle/CardManager.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/screens/HR_RuleBullCard.h"
#include "game/shell/screens/HR_RuleSpellCard.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"

namespace HornRush {

namespace {

// One row from the tab's template inside its list layout, at the layout's origin and scale 1.
template <typename Row>
Row* MakeRow(const NodeTemplate& rowTemplate, Platform::Table* table) {
    // Returns null for a missing table, a failed instantiation or a node without the Row
    // component, so callers must test the result before using it.
    if (table == nullptr) {
        return nullptr;
    }
    Platform::Node* node = Instantiate(rowTemplate, table->GetNode()->GetWorld(), table->GetNode());
    if (node == nullptr) {
        return nullptr;
    }
    node->SetLocalPosition({});
    node->SetLocalScale(1.0f);
    return node->GetComponent<Row>();
}

}  // namespace

void HR_RulesScript::Start() {
    if (m_BullsButton != nullptr) {
        m_BullsButton->OnTap.Add([this] { BullsButtonOnTap(); });
    }
    if (m_SpellsButton != nullptr) {
        m_SpellsButton->OnTap.Add([this] { SpellsButtonOnTap(); });
    }
    if (m_BackButton != nullptr) {
        m_BackButton->OnTap.Add([this] { BackButtonOnTap(); });
    }
    ShowBulls();
}

void HR_RulesScript::ShowBulls() {
    ScreenKit::Show(bull_scrollView, true);
    // A filled list means the rows exist already; without this return every tap on the tab would
    // append the whole catalogue again. If no row could be made, the list stays empty and the next
    // opening tries again.
    if (!listBulls.empty()) {
        return;
    }
    for (const auto& card : CardManager::GetAllBullCards()) {
        // A non-null row also proves that the table exists, which is why the table is used below
        // without its own check.
        if (HR_RuleBullCard* row = MakeRow<HR_RuleBullCard>(bull_pfb_RuleCard, bull_table)) {
            row->Fill(card);
            listBulls.push_back(row);
            bull_table->Reposition();
        }
    }
}

void HR_RulesScript::ShowSpells() {
    ScreenKit::Show(spell_scrollView, true);
    if (!listSpells.empty()) {
        return;
    }
    for (const auto& card : CardManager::GetAllSpellCards()) {
        if (HR_RuleSpellCard* row = MakeRow<HR_RuleSpellCard>(spell_pfb_RuleCard, spell_table)) {
            row->Fill(card);
            listSpells.push_back(row);
            spell_table->Reposition();
        }
    }
}

void HR_RulesScript::BullsButtonOnTap() {
    ScreenKit::Show(spell_scrollView, false);
    ShowBulls();
    SelectTab(true);
}

void HR_RulesScript::SpellsButtonOnTap() {
    ScreenKit::Show(bull_scrollView, false);
    ShowSpells();
    SelectTab(false);
}

// The chosen tab gets the blue sprite and the other the red one: with bulls true, the bulls button
// turns blue and the bull arrow and header appear while the spell pair hides.
void HR_RulesScript::SelectTab(bool bulls) {
    ScreenKit::SetButtonSprite(m_BullsButton, bulls ? "Blue_Button" : "Red_Button");
    ScreenKit::SetButtonSprite(m_SpellsButton, bulls ? "Red_Button" : "Blue_Button");
    ScreenKit::Show(m_Bull_Arrow, bulls);
    ScreenKit::Show(m_Bull_Header, bulls);
    ScreenKit::Show(m_Spell_Arrow, !bulls);
    ScreenKit::Show(m_Spell_Header, !bulls);
}

void HR_RulesScript::BackButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    // Only the node is deactivated; the rows and the current tab stay as they are.
    GetNode()->SetActive(false);
}

}  // namespace HornRush
