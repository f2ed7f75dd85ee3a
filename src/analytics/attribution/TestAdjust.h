#pragma once

#include "framework/core/ParamDict.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Label;
}  // namespace Platform

namespace Velmora::Core {

// A diagnostic screen for the attribution manager: one button starts it, and the label then
// shows the attribution it receives, one "Key = k, Value = v" line per entry.
class TestAdjust : public Platform::Component {
public:
    // Assigned in the scene.
    Platform::Button* InitButton = nullptr;
    Platform::Label* StatusText = nullptr;

    void InitButtonOnTap();
    void OnAttributionChanged(const Orlo::Core::ParamDict& attributes);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Velmora::Core
