#pragma once

#include "framework/storage/SettingsSchema.h"

namespace HornRush::App {

// Every setting the game reads (from --settings FILE), with what each accepts. The modules read
// their values through Orlo::Core::Settings; this list is where a new setting must be added so
// that a settings file naming it is accepted.
class GameSettings {
public:
    static const Orlo::Core::SettingsSchema& Schema();
};

}  // namespace HornRush::App
