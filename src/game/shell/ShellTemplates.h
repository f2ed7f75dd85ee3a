#pragma once

#include "game/shell/NodeTemplate.h"

namespace HornRush {

// The templates the bootstrap of every scene is given.
class ShellTemplates {
public:
    ShellTemplates() = delete;

    // Number of sources in the effect pool (the last one never plays effects).
    static constexpr int kEffectSources = 8;

    // The game manager with its music source, its effect pool and the sound catalogue.
    static NodeTemplate GameManager();
    // The connector object: an empty object that only has to exist once.
    static NodeTemplate Connector();
    // Adds the bootstrap (with both templates) to a scene under construction.
    static void AddInitializer(Platform::World& world);
};

}  // namespace HornRush
