#pragma once

#include <string>

#include "platform/scene/Math.h"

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

    // A plain group node at a local position.
    static Platform::Node* Group(Platform::Node& parent, const std::string& name,
                                 Platform::Vec3 position = {});
    // A sprite node; a zero size keeps the asset's own size.
    static Platform::Sprite* AddSprite(Platform::Node& parent, const std::string& name,
                                       const std::string& sprite, Platform::Vec2 size = {},
                                       Platform::Vec3 position = {});
    static Platform::Label* AddLabel(Platform::Node& parent, const std::string& name, const std::string& text,
                                     float fontSize, Platform::Vec3 position = {},
                                     Platform::Color color = Platform::Color::White());
    // A button drawn with a button sprite (nine-sliced to the size) and an optional caption.
    static Platform::Button* AddButton(Platform::Node& parent, const std::string& name,
                                       const std::string& sprite, Platform::Vec2 size,
                                       Platform::Vec3 position, const std::string& caption = {},
                                       float fontSize = 40.0f);
    // A round or square button that shows an icon over its background sprite.
    static Platform::Button* AddIconButton(Platform::Node& parent, const std::string& name,
                                           const std::string& background, const std::string& icon,
                                           Platform::Vec2 size, Platform::Vec3 position, float iconSize);
    // A full-screen dark shade with a touch target, so taps on it never reach what lies behind.
    static Platform::Button* AddShade(Platform::Node& parent, const std::string& name, float opacity = 0.6f);
    // A titled panel: the navy panel sprite with a gold rim and a title label near its top.
    static Platform::Node* AddPanel(Platform::Node& parent, const std::string& name, Platform::Vec2 size,
                                    Platform::Vec3 position, const std::string& title);

    // The caption label of a button made by AddButton, or nullptr.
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
