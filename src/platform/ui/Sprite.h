#pragma once

#include <string>

#include "platform/render/RenderContext.h"
#include "platform/ui/Widget.h"

namespace Platform {

class SpriteAsset;

// A picture from the sprite set (resources/sprites/<name>.svg), drawn at its size with its
// colour, optionally cut by a fill amount for bars and timers. A sprite whose size was never
// set takes the asset's native size. A missing sprite draws nothing (reported once).
class Sprite : public Widget {
public:
    Sprite() = default;
    explicit Sprite(std::string spriteName) { SetSpriteName(std::move(spriteName)); }

    const std::string& SpriteName() const { return name_; }
    void SetSpriteName(std::string name);
    // The asset's own size in UI units, (0, 0) when the sprite is missing.
    Vec2 NativeSize() const;
    // Size = native size.
    void MakePixelPerfect();

    FillMode Fill() const { return fill_; }
    void SetFill(FillMode mode) { fill_ = mode; }
    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    bool FillInverted() const { return fillInverted_; }
    void SetFillInverted(bool inverted) { fillInverted_ = inverted; }

    void Draw(RenderContext& context) override;

private:
    std::string name_;
    const SpriteAsset* asset_ = nullptr;
    FillMode fill_ = FillMode::None;
    float fillAmount_ = 1.0f;
    bool fillInverted_ = false;
};

}  // namespace Platform
