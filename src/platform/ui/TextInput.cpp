/*
 * Edits a line of text from the keyboard while its field has the focus, which one shared weak
 * handle gives to a single field at a time. Focus and Unfocus move that handle and switch SDL text
 * entry with it. Edits pass through SetValue, which cuts them to the maximum length, refreshes the
 * label and raises OnChange.
 */
#include "platform/ui/TextInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Time.h"
#include "platform/ui/Label.h"

namespace Platform {
namespace {

// A weak handle: the field may go with its scene without telling anyone.
Ref<TextInput> g_focused;

// UTF-8 continuation bytes have the top bits 10, so counting the other bytes counts code points.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first `characters` code points of the text.
std::string Cut(const std::string& utf8, int characters) {
    // Zero means no limit.
    if (characters <= 0) {
        return utf8;
    }
    int count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!IsContinuation(utf8[i])) {
            // Cuts at the lead byte of the first code point too many, so no character is split: a
            // limit of 1 on "éa" keeps both bytes of "é".
            if (count == characters) {
                return utf8.substr(0, i);
            }
            ++count;
        }
    }
    return utf8;
}

void SetTyping(bool on) {
    // Only a real window can show the platform's text entry.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        on ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

}  // namespace

int TextInput::CountCharacters(const std::string& utf8) {
    int count = 0;
    for (char c : utf8) {
        count += IsContinuation(c) ? 0 : 1;
    }
    return count;
}

TextInput* TextInput::FocusedInput() {
    return g_focused.Get();
}

Label* TextInput::TargetLabel() const {
    return GetComponent<Label>();
}

void TextInput::Awake() {
    TouchCollider* collider = GetComponent<TouchCollider>();
    if (collider == nullptr) {
        collider = GetNode()->AddComponent<TouchCollider>();
        if (Label* label = TargetLabel()) {
            collider->SetSize(label->Size());
        }
    }
    collider->OnTap.Add([this] { Focus(); });
    // Held weakly: the handler must not outlive the field even if nobody removes it.
    Ref<TextInput> self(this);
    pressHandler_ = Input::Instance().OnAnyPress.Add([self](TouchCollider* hit) {
        TextInput* field = self.Get();
        // A press on the field's own node keeps the focus; one elsewhere, or on nothing, ends it.
        if (field != nullptr && field->focused_ && (hit == nullptr || hit->GetNode() != field->GetNode())) {
            field->Unfocus();
        }
    });
    Show();
}

void TextInput::OnDestroy() {
    Input::Instance().OnAnyPress.Remove(pressHandler_);
    // Only the handle's holder stops text entry, or it would cut off another field's typing.
    if (g_focused.Get() == this) {
        g_focused.Reset();
        SetTyping(false);
    }
}

void TextInput::OnDisable() {
    Unfocus();
}

void TextInput::SetValue(std::string value) {
    value = Cut(value, maxLength_);
    // Typing at the limit ends here, as the cut text equals the old one and no change is raised.
    if (value == value_) {
        return;
    }
    value_ = std::move(value);
    Show();
    OnChange.Raise(value_);
}

void TextInput::SetMaxLength(int characters) {
    maxLength_ = characters > 0 ? characters : 0;
    // Setting the value again trims it at once to a shorter limit.
    SetValue(value_);
}

void TextInput::SetPlaceholder(std::string text) {
    placeholder_ = std::move(text);
    Show();
}

void TextInput::Focus() {
    if (focused_ || !IsActiveAndEnabled()) {
        return;
    }
    // Must come before this field takes the handle: the other one stops text entry only while it
    // still holds it.
    if (TextInput* other = g_focused.Get()) {
        other->Unfocus();
    }
    focused_ = true;
    g_focused = this;
    blink_ = 0.0f;
    SetTyping(true);
    Show();
}

void TextInput::Unfocus() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    if (g_focused.Get() == this) {
        g_focused.Reset();
        SetTyping(false);
    }
    Show();
}

void TextInput::Show() {
    if (GetNode() == nullptr) {
        return;
    }
    if (Label* label = TargetLabel()) {
        // An empty field drops its placeholder while focused.
        label->SetText(value_.empty() && !focused_ ? placeholder_ : value_);
    }
}

void TextInput::Update(float /*dt*/) {
    if (!focused_) {
        return;
    }
    blink_ += Time::UnscaledDeltaTime();
    Input& input = Input::Instance();
    std::string value = value_;
    for (int i = 0; i < input.Backspaces() && !value.empty(); ++i) {
        std::size_t cut = value.size() - 1;
        // Steps back to the lead byte so that one backspace removes a whole code point: "aé" is
        // three bytes and is cut at index 1.
        while (cut > 0 && IsContinuation(value[cut])) {
            --cut;
        }
        value.erase(cut);
    }
    value += input.TypedText();
    SetValue(std::move(value));
    if (input.SubmitPressed()) {
        // The Return is the field's: it must not also press the button the focus rings.
        input.TakeControl(Control::Confirm, kKeyboard);
        // Copied before the handlers run, so one that changes the value does not alter the text
        // being passed.
        const std::string submitted = value_;
        Unfocus();
        OnSubmit.Raise(submitted);
    }
}

void TextInput::Draw(RenderContext& context) {
    Label* label = TargetLabel();
    // The caret shows for half of every second while focused.
    if (!focused_ || label == nullptr || std::fmod(blink_, 1.0f) >= 0.5f) {
        return;
    }
    // The caret stands at the text's right edge: the full width from a left-aligned node, half
    // from a centred one, none from a right-aligned one.
    const float w = value_.empty() ? 0.0f : label->Width();
    float x = 0.0f;
    switch (label->Alignment()) {
        case Label::Align::Left:
            x = w;
            break;
        case Label::Align::Center:
            x = w * 0.5f;
            break;
        case Label::Align::Right:
            x = 0.0f;
            break;
    }
    const float h = label->FontSize();
    // A font size of 50 gives a caret 4 units wide; small sizes keep at least 2.
    context.FillRect(context.Local({x + h * 0.08f, 0}), {std::max(2.0f, h * 0.08f), h}, label->DrawColor());
}

}  // namespace Platform
