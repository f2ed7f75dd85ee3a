#include "game/shell/screens/RuleRowParts.h"

#include "game/battle/Card.h"
#include "game/battle/HR_Util.h"
#include "game/shell/screens/DesignerMode.h"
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
                                  const std::function<std::shared_ptr<Card>()>& card,
                                  int (Card::*get)() const, void (Card::*set)(int), int step,
                                  const std::function<void()>& changed) {
    if (button == nullptr) {
        return;
    }
    button->OnTap.Add([card, get, set, step, changed] {
        // No bounds on purpose: a designer may try any number, negative ones included.
        if (std::shared_ptr<Card> c = card()) {
            ((*c).*set)(((*c).*get)() + step);
            changed();
        }
    });
    button->GetNode()->SetActive(DesignerMode::Enabled());
}

}  // namespace HornRush
