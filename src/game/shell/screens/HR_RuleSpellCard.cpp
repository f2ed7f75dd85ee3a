/*
 * Shows one card's mana, wrapped description and glow image in a row, and wires the two mana
 * buttons in Start. Fill stores the shared card and redraws; the buttons receive callbacks that
 * read the same member and redraw the same way.
 */
#include "game/shell/screens/HR_RuleSpellCard.h"

#include <utility>

#include "game/battle/Card.h"
#include "game/shell/screens/RuleRowParts.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/ui/Label.h"

namespace HornRush {

namespace {

// What fits the row beside the icon and the mana.
constexpr int kDetailsLineLength = 22;

}  // namespace

void HR_RuleSpellCard::Start() {
    auto current = [this] { return card; };
    auto changed = [this] { Refresh(); };
    RuleRowParts::BindEditButton(m_ManaIncButton, current, "Mana", &Card::Mana, &Card::SetMana, +1, changed);
    RuleRowParts::BindEditButton(m_ManaDecButton, current, "Mana", &Card::Mana, &Card::SetMana, -1, changed);
}

void HR_RuleSpellCard::Fill(std::shared_ptr<Card> rowCard) {
    card = std::move(rowCard);
    Refresh();
}

void HR_RuleSpellCard::Refresh() {
    if (card == nullptr) {
        return;
    }
    RuleRowParts::ShowNumber(lbl_Mana, card->Mana());
    if (lbl_Details != nullptr) {
        // A card without details yields an empty text here, which clears any description left from
        // a previously filled card.
        lbl_Details->SetText(ScreenKit::Wrap(card->Details().value_or(std::string{}), kDetailsLineLength));
    }
    RuleRowParts::ShowIcon(spr_Icon, card->ImageGlow());
}

}  // namespace HornRush
