#pragma once

#include <optional>
#include <string>

#include "platform/scene/Math.h"
#include "platform/ui/Label.h"

namespace Platform {

class Button;
class Node;
class Sprite;

// What a scene builder says about one thing on the screen, written with designated initialisers and
// made with Make(def), so that a builder reads as a list of what is on the screen:
//
//     Make(SpriteDef{.name = "spr_Bull", .parent = lane, .pos = {0, 40}, .depth = 3, .sprite = "bull_1"});
//
// Every definition starts with the same fields in the same order (name, parent, pos, size, depth, active),
// as designated initialisers must follow the declaration order.

// A plain group node.
struct NodeDef {
    std::string name{};
    Node* parent = nullptr;
    Vec3 pos{};
    int depth = 0;
    bool active = true;
};

// A node drawing one sprite. A zero size keeps the asset's own size.
struct SpriteDef {
    std::string name{};
    Node* parent = nullptr;
    Vec3 pos{};
    Vec2 size{};
    int depth = 0;
    bool active = true;
    std::string sprite{};
    Color color = Color::White();
};

// A node showing one block of text. Without an outline width the house rule applies: bold titles
// (48 units and up) get a 5-unit dark outline, everything smaller 3.
struct LabelDef {
    std::string name{};
    Node* parent = nullptr;
    Vec3 pos{};
    int depth = 0;
    bool active = true;
    std::string text{};
    float fontSize = 36.0f;
    Color color = Color::White();
    std::optional<float> outline = std::nullopt;
    float maxWidth = 0.0f;
    Label::Align align = Label::Align::Center;
};

// A pressable sprite (its touch target sized to the sprite), with an optional caption centred a
// little above the middle so it sits on the button's raised face.
struct ButtonDef {
    std::string name{};
    Node* parent = nullptr;
    Vec3 pos{};
    Vec2 size{};
    int depth = 0;
    bool active = true;
    std::string sprite{};
    std::string caption{};
    float fontSize = 40.0f;
};

Node* Make(const NodeDef& def);
Sprite* Make(const SpriteDef& def);
Label* Make(const LabelDef& def);
Button* Make(const ButtonDef& def);

// The outline width a label of this size gets when its definition names none.
float HouseOutline(float fontSize);

}  // namespace Platform
