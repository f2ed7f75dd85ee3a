#include "platform/ui/NodeDef.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

namespace Platform {

namespace {

// The caption sits this far above the button's centre: the button art's raised face is above its
// shadow edge.
constexpr float kCaptionLift = 4.0f;
// Room the caption leaves at each end of the button, for the art's rounded ends.
constexpr float kCaptionMargin = 18.0f;

Node* Place(const std::string& name, Node* parent, Vec3 pos, int depth) {
    Node* node = parent->AddChild(name);
    node->SetLocalPosition(pos);
    node->SetDepth(depth);
    return node;
}

// Components are added while the node is active so that they wake as usual; a node defined as
// inactive is switched off once it is complete.
void Finish(Node* node, bool active) {
    if (!active) {
        node->SetActive(false);
    }
}

}  // namespace

float HouseOutline(float fontSize) {
    return fontSize >= 48.0f ? 5.0f : 3.0f;
}

Node* Make(const NodeDef& def) {
    Node* node = Place(def.name, def.parent, def.pos, def.depth);
    Finish(node, def.active);
    return node;
}

Sprite* Make(const SpriteDef& def) {
    Node* node = Place(def.name, def.parent, def.pos, def.depth);
    auto* sprite = node->AddComponent<Sprite>(def.sprite);
    if (def.size.x > 0.0f || def.size.y > 0.0f) {
        sprite->SetSize(def.size);
    }
    sprite->SetColor(def.color);
    Finish(node, def.active);
    return sprite;
}

Label* Make(const LabelDef& def) {
    Node* node = Place(def.name, def.parent, def.pos, def.depth);
    auto* label = node->AddComponent<Label>(def.text, def.fontSize);
    label->SetColor(def.color);
    label->SetOutline(def.outline.value_or(HouseOutline(def.fontSize)));
    label->SetMaxWidth(def.maxWidth);
    label->SetAlignment(def.align);
    Finish(node, def.active);
    return label;
}

Button* Make(const ButtonDef& def) {
    Sprite* sprite = Make(SpriteDef{.name = def.name,
                                    .parent = def.parent,
                                    .pos = def.pos,
                                    .size = def.size,
                                    .depth = def.depth,
                                    .sprite = def.sprite});
    Node* node = sprite->GetNode();
    auto* button = node->AddComponent<Button>();
    if (!def.caption.empty()) {
        Make(LabelDef{.name = "Caption",
                      .parent = node,
                      .pos = {0.0f, kCaptionLift, 0.0f},
                      .text = def.caption,
                      .fontSize = def.fontSize,
                      .maxWidth = def.size.x - 2.0f * kCaptionMargin});
    }
    Finish(node, def.active);
    return button;
}

}  // namespace Platform
