#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Label;
class Node;
}  // namespace Platform

namespace HornRush {

// The main menu's player summary: avatar, nickname and crowns, refreshed each time it is shown,
// so a name accepted in the picker appears as soon as the picker shows the panel again.
class HR_PlayerInfo : public Platform::Component {
public:
    Platform::Node* spr_PlayeriCon = nullptr;
    Platform::Label* lbl_PayerName = nullptr;
    Platform::Label* lbl_CrownCount = nullptr;

    void Refresh();

protected:
    void OnEnable() override;
};

}  // namespace HornRush
