#pragma once

#include <string>

#include "platform/scene/Math.h"
#include "platform/ui/NodeDef.h"

namespace Platform {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace Platform

namespace HornRush {

// The shell screens' building blocks, so every screen is made of the same parts: navy panels with
// a rim, bold rounded buttons with a caption, white labels with a dark outline, and a shade that
// dims what lies behind a pop-up and keeps taps from reaching it.
class ScreenKit {
public:
    ScreenKit() = delete;

    // Colours of the house palette.
    static Platform::Color Gold();
    static Platform::Color Navy();
    static Platform::Color BlueTeam();
    static Platform::Color RedTeam();
    static Platform::Color Outline();

    // A round or square button (its background sprite in the definition) that shows an icon over it.
    static Platform::Button* AddIconButton(const Platform::ButtonDef& def, const std::string& icon,
                                           float iconSize);
    // A full-screen dark shade with a touch target, so taps on it never reach what lies behind.
    static Platform::Button* AddShade(Platform::Node& parent, const std::string& name, float opacity = 0.6f);
    // A titled panel: the navy panel sprite with a gold rim (unless the definition names another) and
    // a title on a ribbon near its top.
    static Platform::Node* AddPanel(Platform::SpriteDef def, const std::string& title);

    // The caption label of a button made with a caption, or nullptr.
    static Platform::Label* Caption(const Platform::Button* button);
    // Changes the icon of a button made by AddIconButton.
    static void SetIcon(Platform::Button* button, const std::string& sprite);
    // Changes the sprite a button is drawn with.
    static void SetButtonSprite(Platform::Button* button, const std::string& sprite);

    // Breaks a text into lines of at most `perLine` characters at spaces (a longer word keeps its
    // own line); existing line breaks stay.
    static std::string Wrap(const std::string& text, int perLine);

    static void Show(Platform::Node* node, bool shown);
    // Active in the hierarchy: what a player can see.
    static bool Shown(const Platform::Node* node);
};

}  // namespace HornRush
