/*
 * Shows one card's four numbers and glow image in a row and hands its eight edit buttons their
 * card field, step and callbacks. Start does the wiring, Fill supplies the card, and both meet in
 * the shared card member. Refresh rereads that card, whether it is called by Fill or through the
 * callback given to the buttons.
 */
#include "game/shell/screens/HR_RuleBullCard.h"

#include <utility>

#include "game/battle/Card.h"
#include "game/shell/screens/RuleRowParts.h"

namespace HornRush {

void HR_RuleBullCard::Start() {
    // Captures the row rather than the card, so a card set by a later Fill is the one returned,
    // and null is returned before the first Fill.
    auto current = [this] { return card; };
    auto changed = [this] { Refresh(); };
    RuleRowParts::BindEditButton(m_ManaIncButton, current, "Mana", &Card::Mana, &Card::SetMana, +1, changed);
    RuleRowParts::BindEditButton(m_ManaDecButton, current, "Mana", &Card::Mana, &Card::SetMana, -1, changed);
    RuleRowParts::BindEditButton(m_WeightIncButton, current, "Weight", &Card::Weight, &Card::SetWeight, +1,
                                 changed);
    RuleRowParts::BindEditButton(m_WeightDecButton, current, "Weight", &Card::Weight, &Card::SetWeight, -1,
                                 changed);
    RuleRowParts::BindEditButton(m_DamageIncButton, current, "Damage", &Card::Damage, &Card::SetDamage, +1,
                                 changed);
    RuleRowParts::BindEditButton(m_DamageDecButton, current, "Damage", &Card::Damage, &Card::SetDamage, -1,
                                 changed);
    RuleRowParts::BindEditButton(m_SpeedIncButton, current, "Speed", &Card::Speed, &Card::SetSpeed, +1,
                                 changed);
    RuleRowParts::BindEditButton(m_SpeedDecButton, current, "Speed", &Card::Speed, &Card::SetSpeed, -1,
                                 changed);
}

// Shares ownership of the card with the caller. A null card is stored too, but Refresh then
// returns early and the row keeps its previous contents.
void HR_RuleBullCard::Fill(std::shared_ptr<Card> rowCard) {
    card = std::move(rowCard);
    Refresh();
}

void HR_RuleBullCard::Refresh() {
    if (card == nullptr) {
        return;
    }
    RuleRowParts::ShowNumber(lbl_Mana, card->Mana());
    RuleRowParts::ShowNumber(lbl_Weight, card->Weight());
    RuleRowParts::ShowNumber(lbl_Damage, card->Damage());
    RuleRowParts::ShowNumber(lbl_Speed, card->Speed());
    RuleRowParts::ShowIcon(spr_Icon, card->ImageGlow());
}

}  // namespace HornRush
