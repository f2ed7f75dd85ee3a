/*
 * Builds the widgets that shell screens are put together from, changes them later, and wraps text.
 * The builders and the later lookups are tied together by child names: SetIcon searches for the
 * "Icon" child that AddIconButton creates, and Caption for a child named "Caption". No state is
 * kept here, so each call works on the nodes it is given. The lookups and setters accept null.
 */
#include "game/shell/screens/ScreenKit.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

// Large enough to cover every window shape, zoomed or not.
constexpr Platform::Vec2 kShadeSize{4000.0f, 4000.0f};

}  // namespace

Platform::Color ScreenKit::Gold() {
    return Platform::Color::FromHex(0xFFC83D);
}
Platform::Color ScreenKit::Navy() {
    return Platform::Color::FromHex(0x1D2747);
}
Platform::Color ScreenKit::BlueTeam() {
    return Platform::Color::FromHex(0x2F6BFF);
}
Platform::Color ScreenKit::RedTeam() {
    return Platform::Color::FromHex(0xE8383D);
}
Platform::Color ScreenKit::Outline() {
    return Platform::Color::FromHex(0x161B33);
}

Platform::Button* ScreenKit::AddIconButton(const Platform::ButtonDef& def, const std::string& icon,
                                           float iconSize) {
    Platform::Button* button = Platform::Make(def);
    // SetIcon finds this child by its name; under another name, its calls would silently change
    // nothing.
    Platform::Make(Platform::SpriteDef{.name = "Icon",
                                       .parent = button->GetNode(),
                                       .pos = {0.0f, 3.0f, 0.0f},
                                       .size = {iconSize, iconSize},
                                       .sprite = icon});
    return button;
}

Platform::Button* ScreenKit::AddShade(Platform::Node& parent, const std::string& name, float opacity) {
    Platform::Sprite* shade =
        Platform::Make(Platform::SpriteDef{.name = name,
                                           .parent = &parent,
                                           .size = kShadeSize,
                                           .sprite = "ui_screens_white",
                                           .color = Platform::Color::FromHex(0x0B0F1E)});
    shade->SetAlpha(opacity);
    auto* button = shade->GetNode()->AddComponent<Platform::Button>();
    // A shade is not a button a player presses: no press feedback.
    button->pressedTint = Platform::Color::White();
    return button;
}

// The definition is a copy, so filling in the default sprite leaves the caller's own untouched. An
// empty title gives a panel with no ribbon.
Platform::Node* ScreenKit::AddPanel(Platform::SpriteDef def, const std::string& title) {
    if (def.sprite.empty()) {
        def.sprite = "Panel_Navy_Gold";
    }
    const Platform::Vec2 size = def.size;
    Platform::Node* panel = Platform::Make(def)->GetNode();
    if (!title.empty()) {
        // For a 600 x 800 panel the ribbon is 468 wide and centred at y = 392, so it reaches 48
        // units above the panel's top edge. The title may then be 298 wide.
        Platform::Make(Platform::SpriteDef{.name = "TitleRibbon",
                                           .parent = panel,
                                           .pos = {0.0f, size.y / 2.0f - 8.0f, 0.0f},
                                           .size = {size.x * 0.78f, 112.0f},
                                           .sprite = "ui_screens_ribbon"});
        // The ribbon's tails keep their width; the title stays on its gold middle.
        Platform::Make(Platform::LabelDef{.name = "Title",
                                          .parent = panel,
                                          .pos = {0.0f, size.y / 2.0f, 0.0f},
                                          .text = title,
                                          .fontSize = 52.0f,
                                          .maxWidth = size.x * 0.78f - 170.0f});
    }
    return panel;
}

Platform::Label* ScreenKit::Caption(const Platform::Button* button) {
    if (button == nullptr) {
        return nullptr;
    }
    Platform::Node* caption = button->GetNode()->FindChild("Caption");
    return caption != nullptr ? caption->GetComponent<Platform::Label>() : nullptr;
}

void ScreenKit::SetIcon(Platform::Button* button, const std::string& sprite) {
    if (button == nullptr) {
        return;
    }
    if (Platform::Node* icon = button->GetNode()->FindChild("Icon")) {
        if (auto* widget = icon->GetComponent<Platform::Sprite>()) {
            widget->SetSpriteName(sprite);
        }
    }
}

void ScreenKit::SetButtonSprite(Platform::Button* button, const std::string& sprite) {
    if (button == nullptr) {
        return;
    }
    // This is the sprite on the button's own node, its background; the icon is on a child and
    // stays as it is.
    if (auto* widget = button->GetComponent<Platform::Sprite>()) {
        widget->SetSpriteName(sprite);
    }
}

// Gathers characters into a word and moves each finished word to the current line, closing that
// line first if the word would not fit. With perLine 8, "red bull runs" becomes "red bull" (3 + 1
// + 4 = 8 still fits) and then "runs".
std::string ScreenKit::Wrap(const std::string& text, int perLine) {
    const auto characters = [](const std::string& s) {
        int n = 0;
        for (unsigned char ch : s) {
            // Counts characters of UTF-8 text, not bytes: continuation bytes (binary 10xxxxxx) are
            // skipped, so a two-byte letter counts once.
            n += (ch & 0xC0) != 0x80 ? 1 : 0;
        }
        return n;
    };
    std::string out;
    std::string line;
    std::string word;
    const auto flushWord = [&] {
        // Repeated spaces arrive here with no word gathered, so they collapse into one.
        if (word.empty()) {
            return;
        }
        // The 1 is the joining space. An empty line never breaks, so an overlong word does not
        // leave a blank line before it.
        if (!line.empty() && characters(line) + 1 + characters(word) > perLine) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ') {
            flushWord();
        } else if (ch == '\n') {
            // The pending word must be placed before the line closes, or it would land after the
            // break. Two breaks in a row keep their blank line.
            flushWord();
            out += line + "\n";
            line.clear();
        } else {
            word += ch;
        }
    }
    // The last word has no space after it to flush it, so without this call it would be lost.
    flushWord();
    return out + line;
}

void ScreenKit::Show(Platform::Node* node, bool shown) {
    if (node != nullptr) {
        node->SetActive(shown);
    }
}

bool ScreenKit::Shown(const Platform::Node* node) {
    // A null node counts as hidden.
    return node != nullptr && node->ActiveInHierarchy();
}

}  // namespace HornRush
