#pragma once

#include "platform/input/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {

class Sprite;

// A bar's value in [0, 1], shown as the fill amount of its foreground sprite (the Sprite on
// the same node unless another is given). Values outside the range, and NaN, are clamped.
class ProgressBar : public Component {
public:
    ProgressBar() = default;
    explicit ProgressBar(Sprite* foreground);

    float Value() const { return value_; }
    void SetValue(float value);
    Sprite* Foreground() const;
    void SetForeground(Sprite* sprite);

    Signal<float> OnChange;

protected:
    void Awake() override;

private:
    void Apply();

    float value_ = 1.0f;
    Ref<Sprite> foreground_;
};

}  // namespace Platform
