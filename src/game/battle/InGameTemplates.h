#pragma once

#include "game/shell/NodeTemplate.h"

namespace HornRush {

// The templates of the match scene.
class InGameTemplates {
public:
    InGameTemplates() = delete;

    // A bull: rigid body, box collider, skeleton, death frames, impact and power-card effects.
    static NodeTemplate Bull();
    // A damage number rising at a base.
    static NodeTemplate DamageText();
};

}  // namespace HornRush
