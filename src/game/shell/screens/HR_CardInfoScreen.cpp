/*
 * Fills a pop-up with one card's pictures and numbers, and hides it again. Show does the work on
 * each opening: it places and animates the panel, remembers the card, then writes the fields,
 * passing over labels and pictures that are not assigned. Awake wires the two buttons to Close.
 */
#include "game/shell/screens/HR_CardInfoScreen.h"

#include <string>

#include "game/battle/Card.h"
#include "game/battle/HR_Util.h"
#include "game/shell/MyGameManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

void ShowNumber(Platform::Label* label, int value) {
    if (label != nullptr) {
        label->SetText(std::to_string(value));
    }
}

void ShowPicture(Platform::Node* node, const std::optional<std::string>& sprite) {
    if (node == nullptr) {
        return;
    }
    if (auto* widget = node->GetComponent<Platform::Sprite>()) {
        widget->SetSpriteName(sprite.value_or(std::string{}));
    }
}

}  // namespace

void HR_CardInfoScreen::Awake() {
    if (m_Panel == nullptr) {
        m_Panel = GetNode();
    }
    if (m_ClosedButton != nullptr) {
        m_ClosedButton->OnTap.Add([this] { Close(true); });
    }
    if (m_OverLayButton != nullptr) {
        m_OverLayButton->OnTap.Add([this] { Close(false); });
    }
}

void HR_CardInfoScreen::Show(const std::shared_ptr<Card>& card, Platform::Node* from) {
    if (m_Panel == nullptr) {
        m_Panel = GetNode();
    }
    if (from != nullptr) {
        // The picture's place in the pop-up's space: its own position plus those of the frame,
        // the row and the menu it sits in.
        Platform::Vec3 start = from->LocalPosition();
        // A plain sum, which holds while none of these parents is scaled or rotated: a picture at
        // x 10 in a frame at 100, a row at 0 and a menu at -20 starts at 90.
        Platform::Node* up = from->Parent();
        for (int i = 0; i < 3 && up != nullptr; ++i, up = up->Parent()) {
            start = start + up->LocalPosition();
        }
        // The panel starts as a point on the picture. Both tweens take 0.5 s, so it reaches full
        // size just as it arrives in the centre.
        m_Panel->SetLocalScale(0.0f);
        m_Panel->SetLocalPosition(start);
        Platform::TweenScale::Begin(*m_Panel, 0.5f, Platform::Vec3::One());
        Platform::TweenPosition::Begin(*m_Panel, 0.5f, {}).curve = Platform::TweenCurve::EaseOut;
    }
    card_ = card;
    // With no card, ShownCard returns null and the previous pictures and numbers stay as they
    // were.
    if (card == nullptr) {
        return;
    }
    ShowPicture(spr_BullIcon, card->ImageGlow());
    ShowPicture(spr_BullFullIcon, card->BullFullImage());
    HR_Util::SetObjectBySize(250, spr_BullFullIcon);
    ShowNumber(lbl_Mana, card->Mana());
    ShowNumber(lbl_Weight, card->Weight());
    ShowNumber(lbl_Damage, card->Damage());
    ShowNumber(lbl_Speed, card->Speed());
}

void HR_CardInfoScreen::Close(bool withSound) {
    if (withSound) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    GetNode()->SetActive(false);
}

}  // namespace HornRush
