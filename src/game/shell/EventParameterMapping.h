#pragma once

#include <string>

#include "framework/core/ParamDict.h"

namespace HornRush {

// The game's own analytics parameter source (the converter of the game's event configuration,
// answering the parameters it marks as custom), and the game's start of tracking.
class EventParameterMapping {
public:
    // The game product's name; the same text as GameConfig::APP_NAME.
    static inline const std::string APP_NAME = "Horn Rush";
    // The game's short analytics code.
    static constexpr const char* kAppCode = "qhx";

    // "last_round_result": the profile's last round result ("null" before any was stored). Every
    // other name, the level and wallet ones included, has no value.
    static Orlo::Core::ParamValue GetParameterValue(const std::string& productName,
                                                    const std::string& parameterName);

    // What start-up calls once the game manager exists: lets the platform parameter source read
    // the profile's last round result, then StartTracking(APP_NAME, "qhx", GetParameterValue).
    static void StartTracking();
};

}  // namespace HornRush
