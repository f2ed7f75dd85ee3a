#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/ui/Sprite.h"

namespace Platform {

// Out of line: a Ref to a Sprite needs the whole Sprite class, which this header only names.
ProgressBar::ProgressBar(Sprite* foreground) : foreground_(foreground) {}

void ProgressBar::Awake() {
    Apply();
}

void ProgressBar::SetValue(float value) {
    const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    const bool changed = v != value_;
    value_ = v;
    Apply();
    if (changed) {
        OnChange.Raise(value_);
    }
}

Sprite* ProgressBar::Foreground() const {
    if (Sprite* s = foreground_.Get()) {
        return s;
    }
    return GetComponent<Sprite>();
}

void ProgressBar::SetForeground(Sprite* sprite) {
    foreground_ = sprite;
    Apply();
}

void ProgressBar::Apply() {
    if (Sprite* s = Foreground()) {
        if (s->Fill() == FillMode::None) {
            s->SetFill(FillMode::Horizontal);
        }
        s->SetFillAmount(value_);
    }
}

}  // namespace Platform
