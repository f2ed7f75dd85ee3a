#pragma once

#include <string>

#include "platform/input/Signal.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"

namespace Platform {

class Label;

// An editable line of text shown by the Label of the same node. A tap on the node focuses it
// (a TouchCollider is added if there is none); a press anywhere else, Return, or disabling it
// takes the focus away. While focused, typed UTF-8 text is appended up to the maximum length
// (in characters), Backspace removes the last character, and a caret blinks after the text.
class TextInput : public Component, public Drawable {
public:
    const std::string& Value() const { return value_; }
    // Cut to the maximum length.
    void SetValue(std::string value);
    int MaxLength() const { return maxLength_; }
    // 0 for no limit; a shorter limit cuts the current value.
    void SetMaxLength(int characters);
    const std::string& Placeholder() const { return placeholder_; }
    // Shown while the value is empty and the field is not focused.
    void SetPlaceholder(std::string text);

    bool Focused() const { return focused_; }
    void Focus();
    void Unfocus();
    // The focused field, if any.
    static TextInput* FocusedInput();

    Signal<const std::string&> OnChange;
    Signal<const std::string&> OnSubmit;

    void Draw(RenderContext& context) override;

    // Characters (code points) in UTF-8 text.
    static int CountCharacters(const std::string& utf8);

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show();
    Label* TargetLabel() const;

    std::string value_;
    std::string placeholder_;
    int maxLength_ = 0;
    bool focused_ = false;
    float blink_ = 0.0f;
    std::uint32_t pressHandler_ = 0;
};

}  // namespace Platform
