#pragma once

#include <optional>
#include <string>

#include "platform/scene/Math.h"
#include "platform/ui/Widget.h"

namespace Platform {

// One block of text (lines break at '\n'), white with a dark outline unless told otherwise.
// Its size is the text's size in UI units; the alignment says which edge sits on the node
// (left, centre or right) and aligns the lines. A non-zero maximum width shrinks a longer
// text to fit.
class Label : public Widget {
public:
    enum class Align { Left = -1, Center = 0, Right = 1 };

    Label() = default;
    explicit Label(std::string text, float fontSize = 36.0f) : text_(std::move(text)), fontSize_(fontSize) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // Shows a whole number (counting labels: a tween sets the number each frame; an unchanged
    // number is not even turned into text).
    void SetNumber(long long value);
    void SetNumber(float value);

    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    float Outline() const { return outline_; }
    void SetOutline(float width) { outline_ = width; }
    Color OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(Color c) { outlineColor_ = c; }
    Align Alignment() const { return align_; }
    void SetAlignment(Align a) { align_ = a; }
    float MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(float w) { maxWidth_ = w; }

    void Draw(RenderContext& context) override;

protected:
    void Awake() override;

private:
    void Measure();

    std::string text_;
    float fontSize_ = 36.0f;
    float outline_ = 3.0f;
    Color outlineColor_ = Color::FromHex(0x161B33);
    Align align_ = Align::Center;
    float maxWidth_ = 0.0f;
    float measuredPpu_ = 0.0f;
    // The number SetNumber last showed; any SetText forgets it.
    std::optional<long long> shownNumber_;
};

}  // namespace Platform
