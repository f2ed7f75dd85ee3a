/*
 * Fills the widgets of a rules row and wires its editing buttons. The display helpers write to a
 * label or sprite at once, while BindEditButton leaves a tap handler that reads the card, checks
 * the stepped value, writes it and then reports the change. A null label, icon or button is
 * skipped.
 */
#include "game/shell/screens/RuleRowParts.h"

#include <cstdint>

#include "game/battle/Card.h"
#include "game/battle/CardStatLimits.h"
#include "game/battle/HR_Util.h"
#include "game/shell/screens/DesignerMode.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

void RuleRowParts::ShowNumber(Platform::Label* label, int value) {
    if (label != nullptr) {
        label->SetText(std::to_string(value));
    }
}

void RuleRowParts::ShowIcon(Platform::Node* icon, const std::optional<std::string>& sprite) {
    if (icon == nullptr) {
        return;
    }
    if (auto* widget = icon->GetComponent<Platform::Sprite>()) {
        widget->SetSpriteName(sprite.value_or(std::string{}));
    }
    HR_Util::SetObjectBySize(100, icon);
}

void RuleRowParts::BindEditButton(Platform::Button* button,
                                  const std::function<std::shared_ptr<Card>()>& card, std::string_view stat,
                                  int (Card::*get)() const, void (Card::*set)(int), int step,
                                  const std::function<void()>& changed) {
    if (button == nullptr) {
        return;
    }
    const CardStatRange* range = CardStatLimits::Find(stat);
    // The handler runs long after this call returns, so it captures by value. The card is looked
    // up at each tap, and a tap while there is none does nothing.
    button->OnTap.Add([card, range, get, set, step, changed] {
        // A designer may try any number the simulator takes, negative ones included; past the
        // stat's range the physics or the sums would break (a weight of 0 leaves a bull massless).
        if (std::shared_ptr<Card> c = card()) {
            // Adding in 64 bits keeps the sum exact for the check: 2147483647 + 1 gives 2147483648
            // instead of overflowing.
            const std::int64_t next = std::int64_t{((*c).*get)()} + step;
            if (range != nullptr && !CardStatLimits::Allows(*range, static_cast<double>(next))) {
                Platform::Log::Info("{}", CardStatLimits::Rule(*range));
                return;
            }
            ((*c).*set)(static_cast<int>(next));
            changed();
        }
    });
    button->GetNode()->SetActive(DesignerMode::Enabled());
}

}  // namespace HornRush
