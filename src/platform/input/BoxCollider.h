#pragma once

// Old name of the touch target, kept while callers move to TouchCollider: the physics module
// owns the name BoxCollider for its rigid-body boxes.
#include "platform/input/TouchCollider.h"

namespace Platform {
using BoxCollider = TouchCollider;
}  // namespace Platform
