/*
 * Copies the profile's avatar, name and crown count into whichever widgets are assigned, each time
 * the panel is enabled. Nothing is cached here, so a profile change made while the panel stays
 * enabled needs a call to Refresh.
 */
#include "game/shell/screens/HR_PlayerInfo.h"

#include <string>

#include "game/battle/HR_Util.h"
#include "game/shell/PlayerProfile.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

void HR_PlayerInfo::OnEnable() {
    Refresh();
}

void HR_PlayerInfo::Refresh() {
    if (spr_PlayeriCon != nullptr) {
        if (auto* icon = spr_PlayeriCon->GetComponent<Platform::Sprite>()) {
            icon->SetSpriteName(PlayerProfile::AvatarImageName());
        }
        HR_Util::SetObjectBySizeHeight(90, spr_PlayeriCon);
    }
    if (lbl_PayerName != nullptr) {
        lbl_PayerName->SetText(PlayerProfile::PlayerName());
    }
    if (lbl_CrownCount != nullptr) {
        lbl_CrownCount->SetText(std::to_string(PlayerProfile::Crown()));
    }
}

}  // namespace HornRush
