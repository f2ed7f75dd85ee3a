/*
 * Resolves a sprite name to a library asset and draws it with the widget's size and colour. A new
 * name also renews the size, unless one was set.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteLibrary.h"

namespace Platform {

void Sprite::SetSpriteName(std::string name) {
    // A name whose asset was not found is looked up again.
    if (name == name_ && (asset_ != nullptr || name.empty())) {
        return;
    }
    name_ = std::move(name);
    asset_ = name_.empty() ? nullptr : SpriteLibrary::Instance().Find(name_);
    if (!SizeSet()) {
        ApplySize(NativeSize());
    }
}

Vec2 Sprite::NativeSize() const {
    return asset_ != nullptr ? Vec2{asset_->Width(), asset_->Height()} : Vec2{};
}

void Sprite::MakePixelPerfect() {
    SetSize(NativeSize());
}

void Sprite::SetFillAmount(float amount) {
    // NaN is caught first because clamp would pass it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Sprite::Draw(RenderContext& context) {
    if (asset_ == nullptr) {
        return;
    }
    SpriteStyle style;
    style.color = DrawColor();
    style.fill = fill_;
    style.fillAmount = fillAmount_;
    style.fillInverted = fillInverted_;
    context.DrawSprite(*asset_, context.World(), Size(), style);
}

}  // namespace Platform
