/*
 * Asks the settings for each address on every call, passing a default along. The share text is
 * built on StorePage, so a configured store page shows up there too.
 */
#include "game/shell/screens/ShareLinks.h"

#include "framework/storage/Settings.h"

namespace HornRush {

std::string ShareLinks::StorePage() {
    return Orlo::Core::Settings::GetString(kStorePageSetting, "https://store.example.com/apps/horn-rush");
}

std::string ShareLinks::MoreGames() {
    return Orlo::Core::Settings::GetString(kMoreGamesSetting,
                                           "https://store.example.com/developers/horn-rush-team");
}

std::string ShareLinks::ShareText() {
    return "Hey! Can you beat my score at Horn Rush?\n\nAndroid : " + StorePage();
}

}  // namespace HornRush
