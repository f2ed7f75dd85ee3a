#include "game/shell/GameConfig.h"

#include "framework/storage/Settings.h"

namespace HornRush {

// Built-in ids of our own development project; a deployment sets its real ones in the settings.
std::string GameConfig::PushAppId() {
    return Orlo::Core::Settings::GetString(kPushAppIdSetting, "3f9d2c64-8b1e-4a7f-9c05-d6e18b2a47c3");
}

std::string GameConfig::PushSenderId() {
    return Orlo::Core::Settings::GetString(kPushSenderIdSetting, "804512739066");
}

}  // namespace HornRush
