/*
 * Gives a text its widget size and draws it. Changes of text or font size lead to Measure, which
 * gets pixels from FontLibrary at the main camera's scale and stores the size in UI units. Draw
 * measures again first when that scale has changed.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RenderContext.h"

namespace Platform {

void Label::Awake() {
    Widget::Awake();
    Measure();
}

void Label::SetText(std::string text) {
    shownNumber_.reset();
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    Measure();
}

void Label::SetNumber(long long value) {
    if (shownNumber_ == value) {
        return;
    }
    SetText(std::to_string(value));
    // Recorded after SetText, which has just forgotten the shown number.
    shownNumber_ = value;
}

void Label::SetNumber(float value) {
    SetNumber(static_cast<long long>(std::lround(value)));
}

void Label::SetFontSize(float size) {
    fontSize_ = std::max(size, 1.0f);
    Measure();
}

void Label::Measure() {
    // Measured at the main view's scale, as it will be drawn.
    const float ppu = Camera::Main().PixelsPerUnit();
    measuredPpu_ = ppu;
    if (text_.empty()) {
        ApplySize({});
        return;
    }
    // A 36-unit font at 1.5 pixels per unit is measured at 54 pixels.
    const int px = std::clamp(static_cast<int>(std::lround(fontSize_ * ppu)), 1, 512);
    auto [w, h] = FontLibrary::Instance().Measure(text_, px);
    Vec2 size{w / ppu, h / ppu};
    if (maxWidth_ > 0 && size.x > maxWidth_) {
        // Height shrinks by the same ratio: 400 by 40 under a maximum of 200 becomes 200 by 20.
        size = {maxWidth_, size.y * maxWidth_ / size.x};
    }
    ApplySize(size);
}

void Label::Draw(RenderContext& context) {
    if (text_.empty()) {
        return;
    }
    if (measuredPpu_ != Camera::Main().PixelsPerUnit()) {
        Measure();
    }
    TextDrawStyle style;
    style.fontSize = fontSize_;
    style.color = DrawColor();
    style.outline = outline_;
    style.outlineColor = outlineColor_;
    style.alignX = static_cast<int>(align_);
    style.maxWidth = maxWidth_;
    context.DrawText(text_, context.World(), style);
}

}  // namespace Platform
