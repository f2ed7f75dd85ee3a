#pragma once

namespace Platform {
class Node;
}

namespace HornRush {

class HR_FTUEPopupScript;
class HR_GameOverScript;
class HR_LeaveMatchPrompt;
class HR_PauseScreenScript;
class HR_UnlockCard;
class HR_VsScreen;

// Builders of the overlays the match scene shows over the battle. Layout numbers live here, in
// the 720 x 1280 interface.
class MatchScreenBuilders {
public:
    MatchScreenBuilders() = delete;

    static HR_VsScreen* Versus(Platform::Node& parent);
    // The normal result screen, or the one shown after the first tutorial match.
    static HR_GameOverScript* Result(Platform::Node& parent, bool tutorial);
    static HR_UnlockCard* Unlock(Platform::Node& parent);
    static HR_PauseScreenScript* Pause(Platform::Node& parent);
    // Asked before a live match is left.
    static HR_LeaveMatchPrompt* LeavePrompt(Platform::Node& parent);
    static HR_FTUEPopupScript* FtuePopup(Platform::Node& parent);
};

}  // namespace HornRush
