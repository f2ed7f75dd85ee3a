#pragma once

#include "game/shell/NodeTemplate.h"
#include "platform/scene/Math.h"

namespace Platform {
class Node;
}

namespace HornRush {

class AvatarNickNameScript;
class HR_CardInfoScreen;
class HR_ExitScreen;
class HR_PlayerInfo;
class HR_RulesScript;
class HR_SettingsScript;

// Builders of the screens the main menu shows (the picker and the card details panel also appear
// in the match scene). Layout numbers live here, in the 720 x 1280 interface.
class MenuScreenBuilders {
public:
    MenuScreenBuilders() = delete;

    static HR_PlayerInfo* PlayerInfo(Platform::Node& parent, Platform::Vec3 position);
    static HR_SettingsScript* Settings(Platform::Node& parent);
    static HR_RulesScript* Rules(Platform::Node& parent);
    // The pop-up: a shade, the card panel and its close button.
    static HR_CardInfoScreen* CardInfoPopup(Platform::Node& parent);
    // The card panel alone, for the new-card pop-up.
    static HR_CardInfoScreen* CardInfoPanel(Platform::Node& parent, Platform::Vec3 position);
    static HR_ExitScreen* ExitPrompt(Platform::Node& parent);
    // playerInfo: the panel the picker shows again when a name is accepted (may be nullptr).
    static AvatarNickNameScript* Picker(Platform::Node& parent, Platform::Node* playerInfo);

    static NodeTemplate BullRuleRow();
    static NodeTemplate SpellRuleRow();
    static NodeTemplate AvatarTile();
};

}  // namespace HornRush
