#pragma once

#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace Platform {

// Base of the drawn widgets (Sprite, Label, Texture): a size in UI units centred on the node,
// a colour (alpha included) and a state tint that buttons set while pressed. A TouchCollider
// on the same node follows the widget's size unless it was told not to.
class Widget : public Component, public Drawable {
public:
    Vec2 Size() const { return size_; }
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetSize({width, size_.y}); }
    void SetHeight(float height) { SetSize({size_.x, height}); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }
    // Colour the widget draws with (before the node's tint): colour times state tint.
    Color DrawColor() const { return color_ * stateTint_; }

protected:
    void Awake() override;
    // The size actually used; a label's is its text's.
    void ApplySize(Vec2 size);
    bool SizeSet() const { return sizeSet_; }

private:
    void SyncCollider();

    Vec2 size_;
    bool sizeSet_ = false;
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
};

}  // namespace Platform
