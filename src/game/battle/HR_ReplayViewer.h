#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Label;
}

namespace HornRush {

// The controls of a replay watched in the window: Space pauses and resumes, 1, 2 and 4 set the
// speed, R plays it again from the start. A badge over the match says it is a replay, at what speed.
class HR_ReplayViewer : public Platform::Component {
public:
    Platform::Label* lbl_Replay = nullptr;

protected:
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void ShowState();
    bool paused_ = false;
    bool differs_ = false;
};

}  // namespace HornRush
