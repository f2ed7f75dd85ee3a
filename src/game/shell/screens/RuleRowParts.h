#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class Button;
class Label;
class Node;
}  // namespace Platform

namespace HornRush {

class Card;

// What the two kinds of rules rows share: showing a number and the card's icon, and binding one
// editing button to a card stat.
class RuleRowParts {
public:
    RuleRowParts() = delete;

    static void ShowNumber(Platform::Label* label, int value);
    // The card's glowing icon, fitted so that its longer side is 100 units.
    static void ShowIcon(Platform::Node* icon, const std::optional<std::string>& sprite);
    // Binds the button to "stat + step" (read through the card, written through the card) and
    // calls `changed` afterwards; a step that would leave the stat's range (CardStatLimits, the same
    // as `sim --set`) is refused and changes nothing. Then hides the button, unless designer mode
    // is on.
    static void BindEditButton(Platform::Button* button, const std::function<std::shared_ptr<Card>()>& card,
                               std::string_view stat, int (Card::*get)() const, void (Card::*set)(int),
                               int step, const std::function<void()>& changed);
};

}  // namespace HornRush
