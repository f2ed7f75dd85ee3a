/*
 * Shows one card in a slot and keeps its look in step with the side's mana or, for the next card,
 * with a countdown. SetSlot puts a card in and forgets what was last shown; after that the owner's
 * calls to ShowMana or CountDown, whichever fits the slot, repaint the face tint, and ShowMana the
 * veil too, only on a change. A finished countdown leads through a named timer to SendCallBack,
 * which offers the card to the registered callback. Selection and dragging only move the card,
 * change drawing depths and toggle the info panel.
 */
#include "game/battle/HR_SlotScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/HR_PlayerScript.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenPosition.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

constexpr std::string_view kSendCallBack = "SendCallBack";

void SetDepthOf(Platform::Node* node, int depth) {
    if (node != nullptr) {
        node->SetDepth(depth);
    }
}

void SetDepthOf(Platform::Label* label, int depth) {
    if (label != nullptr) {
        label->GetNode()->SetDepth(depth);
    }
}

void Show(Platform::Node* node, bool show) {
    if (node != nullptr) {
        node->SetActive(show);
    }
}

// Mana costs are whole numbers in play; a fractional one still shows its fraction.
std::string ManaText(float mana) {
    if (mana == std::floor(mana)) {
        return std::to_string(static_cast<long long>(mana));
    }
    // For 2.5 the text starts as "2.500000", and cutting after the last non-zero digit leaves
    // "2.5".
    std::string text = std::to_string(mana);
    text.erase(text.find_last_not_of('0') + 1);
    return text;
}

}  // namespace

// Invoke and CancelInvoke reach SendCallBack by this name, so it must be registered before
// CountDown schedules the first offer.
void HR_SlotScript::Awake() {
    RegisterInvokable(std::string(kSendCallBack), [this] { SendCallBack(); });
}

void HR_SlotScript::Start() {
    // The resting place is read once, before any lift; SetSelected measures from it, so selecting
    // twice does not raise the card twice.
    if (m_Card != nullptr) {
        v3CardPos = m_Card->LocalPosition();
    }
}

// An emptied slot keeps its card, so this still answers for the last one it held.
bool HR_SlotScript::IsPowerCardSlot() const {
    return card && card->CardId() == "CDID_6";
}

Platform::Sprite* HR_SlotScript::SpriteOf(Platform::Node* node, Platform::Ref<Platform::Sprite>& cache) {
    if (node == nullptr) {
        return nullptr;
    }
    // The cached sprite counts only while it still sits on this node, so pointing the slot at
    // another node triggers a new look-up. A failed look-up is not remembered as an answer: the
    // next call searches again.
    if (Platform::Sprite* sprite = cache.Get(); sprite != nullptr && sprite->GetNode() == node) {
        return sprite;
    }
    Platform::Sprite* sprite = node->GetComponent<Platform::Sprite>();
    cache = sprite;
    return sprite;
}

void HR_SlotScript::SetFaceColor(Platform::Color color) {
    if (auto* sprite = SpriteOf(m_Card, faceSprite_)) {
        sprite->SetColor(color);
    }
}

// SetSlot fills the veil to 1, so a newly dealt card reads as not yet paid for until ShowMana has
// run.
float HR_SlotScript::FillerAmount() const {
    const auto* sprite = m_Card_Filler != nullptr ? m_Card_Filler->GetComponent<Platform::Sprite>() : nullptr;
    return sprite != nullptr ? sprite->FillAmount() : 0.0f;
}

void HR_SlotScript::CountDown(float dt) {
    // Ready, shown so and offered: nothing changes until the offer runs or a new card comes.
    if (!isNextCardSlot || (shownAffordable_ == 1 && offerPending_)) {
        return;
    }
    // Leaving before the subtraction means a hidden slot keeps its remaining time.
    if (!IsActiveAndEnabled()) {
        return;
    }
    Show(m_Card_Filler, false);
    // With steps of 0.5 s the delay goes 1.5, 1.0, 0.5, 0, so the card turns ready on the third
    // call; the first offer follows 0.7 s later.
    fNextCardsVisiableTime = std::max(0.0f, fNextCardsVisiableTime - dt);
    const int ready = fNextCardsVisiableTime > 0.0f ? 0 : 1;
    if (ready != shownAffordable_) {
        shownAffordable_ = ready;
        SetFaceColor(ready == 1 ? Platform::Color::White() : Platform::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    if (ready == 1) {
        // While the ready card is not taken, it is offered again about every 0.7 s.
        if (!offerPending_) {
            offerPending_ = true;
            Invoke(std::string(kSendCallBack), kCallBackInterval);
        }
    }
}

void HR_SlotScript::ShowMana(float mana) {
    if (isNextCardSlot || !card || mana == shownMana_) {
        return;
    }
    // Still affordable: the face stays lit and the veil empty, whatever the slot shows.
    if (shownAffordable_ == 1 && mana >= fRequredMana) {
        shownMana_ = mana;
        return;
    }
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Recorded only past the hidden check, so a slot that was hidden catches up on its first call
    // once shown.
    shownMana_ = mana;
    const int affordable = mana >= fRequredMana ? 1 : 0;
    if (affordable != shownAffordable_) {
        shownAffordable_ = affordable;
        SetFaceColor(affordable == 1 ? Platform::Color::White() : Platform::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    // The veil's share as the sprite keeps it: once the card is affordable it stays empty.
    const float missing = fRequredMana > 0.0f ? 1.0f - mana / fRequredMana : 0.0f;
    // A cost of 4 with 1 mana gives 0.75, and with 5 mana -0.25, clamped to 0. NaN is caught first
    // because clamp would let it through, and it would then differ from shownFill_ on every call.
    const float fill = std::isnan(missing) ? 0.0f : std::clamp(missing, 0.0f, 1.0f);
    if (fill != shownFill_) {
        shownFill_ = fill;
        if (auto* filler = SpriteOf(m_Card_Filler, fillerSprite_)) {
            filler->SetFillAmount(fill);
        }
    }
}

void HR_SlotScript::SendCallBack() {
    // SendCallBack is public, so a direct call also drops the waiting timer and the card is not
    // offered twice. The flag is cleared before the callback, which may itself change the slot.
    CancelInvoke(kSendCallBack);
    offerPending_ = false;
    if (_callBack) {
        _callBack(true);
    }
}

void HR_SlotScript::SetSlot(const std::shared_ptr<Card>& newCard, bool /*isBlueTeam*/) {
    isSelected = false;
    ForgetShown();
    Show(m_Card, true);
    Show(m_Leaf, true);
    Show(m_Card_Filler, true);
    fNextCardsVisiableTime = kNextCardDelay;
    // A new next card is offered only once it is ready: an offer still pending for the card
    // before it would hand this one out early.
    if (isNextCardSlot) {
        CancelInvoke(kSendCallBack);
        offerPending_ = false;
    }
    if (m_Card_Filler != nullptr) {
        if (auto* filler = m_Card_Filler->GetComponent<Platform::Sprite>()) {
            filler->SetFillAmount(1.0f);
        }
    }
    card = newCard;
    // Without a card the cost and texts keep their old values, and ShowMana does nothing until a
    // card arrives.
    if (!card) {
        return;
    }
    if (m_Card != nullptr) {
        if (auto* face = m_Card->GetComponent<Platform::Sprite>()) {
            face->SetSpriteName(card->ImageGlow().value_or(""));
        }
    }
    fRequredMana = static_cast<float>(card->Mana());
    if (lbl_Mana != nullptr) {
        lbl_Mana->SetText(ManaText(fRequredMana));
    }
    if (lbl_Damage != nullptr) {
        lbl_Damage->SetText(std::to_string(card->Damage()));
    }
}

void HR_SlotScript::SetEmpty() {
    isSelected = false;
    ForgetShown();
    Show(m_Card, false);
    Show(m_Leaf, false);
    Show(m_Card_Filler, false);
}

void HR_SlotScript::SetSelected(bool bValues) {
    isSelected = bValues;
    // A hidden card is not moved, though isSelected still changes.
    if (m_Card != nullptr && m_Card->ActiveInHierarchy()) {
        auto& tween = Platform::TweenPosition::Begin(
            *m_Card, 0.1f, bValues ? v3CardPos + Platform::Vec3{0.0f, 14.0f, 0.0f} : v3CardPos);
        tween.curve = bValues ? Platform::TweenCurve::EaseIn : Platform::TweenCurve::EaseOut;
    }
    Show(stpr_CardInfo, bValues && !IsPowerCardSlot());
}

// Raises the parts to 99 and above, over the 6 to 10 of resting slots, with the arrow still under
// the face and the mana text over the leaf. The power card has no info panel to raise.
void HR_SlotScript::SetDepth() {
    SetDepthOf(m_Card, 100);
    SetDepthOf(m_Leaf, 101);
    SetDepthOf(lbl_Mana, 102);
    if (!IsPowerCardSlot()) {
        SetDepthOf(stpr_Arrow, 99);
        SetDepthOf(stpr_CardInfo, 104);
        Show(stpr_CardInfo, true);
        SetDepthOf(stpr_Damage_Icon, 105);
        SetDepthOf(lbl_Damage, 106);
    } else {
        Show(stpr_CardInfo, false);
    }
}

void HR_SlotScript::ResetDepth() {
    if (m_Card != nullptr) {
        m_Card->SetLocalPosition(Platform::Vec3::Zero());
    }
    SetDepthOf(m_Card, 7);
    SetDepthOf(m_Leaf, 9);
    SetDepthOf(lbl_Mana, 10);
    if (!IsPowerCardSlot()) {
        SetDepthOf(stpr_Arrow, 6);
        SetDepthOf(stpr_CardInfo, 7);
        SetDepthOf(stpr_Damage_Icon, 8);
        SetDepthOf(lbl_Damage, 9);
    }
    Show(stpr_CardInfo, false);
    if (m_Card != nullptr) {
        m_Card->SetLocalScale(1.0f);
    }
}

}  // namespace HornRush
