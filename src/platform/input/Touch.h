#pragma once

#include "platform/scene/Math.h"

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen (the mouse is one finger). Positions are screen pixels from the
// top-left corner, y down; a finger that ended stays in the list for the frame it ended in.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Platform
