#pragma once

#include <functional>
#include <memory>

#include "game/battle/Card.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Label;
class Node;
class Sprite;
}  // namespace Platform

namespace HornRush {

class HR_PlayerScript;

// One card slot of a side: a hand slot, or the side's next-card slot that counts down until its
// card is ready. A slot has no frame work of its own: its side shows it the mana and counts the
// next card down in its own frame (HR_PlayerScript::Update), which runs just before the slots'
// would, so four in five slots never join the frame's walk.
class HR_SlotScript : public Platform::Component {
public:
    // --- assigned in the scene ----------------------------------------------------------------
    bool isNextCardSlot = false;
    HR_PlayerScript* owner = nullptr;
    Platform::Node* m_Card = nullptr;
    Platform::Node* m_Card_Filler = nullptr;
    Platform::Node* m_Leaf = nullptr;
    Platform::Label* lbl_Mana = nullptr;
    Platform::Label* lbl_Damage = nullptr;  // may be absent
    Platform::Node* stpr_CardInfo = nullptr;
    Platform::Node* stpr_Damage_Icon = nullptr;
    Platform::Node* stpr_Arrow = nullptr;

    // --- state --------------------------------------------------------------------------------
    // The card last put into the slot (an emptied slot keeps it).
    std::shared_ptr<Card> card;
    float fRequredMana = 0.0f;
    float fNextCardsVisiableTime = 0.0f;
    bool isSelected = false;
    std::function<void(bool)> _callBack;
    Platform::Vec3 v3CardPos;

    static constexpr float kNextCardDelay = 1.5f;
    static constexpr float kCallBackInterval = 0.7f;

    void SetSlot(const std::shared_ptr<Card>& newCard, bool isBlueTeam = true);
    void SetEmpty();
    void SetSelected(bool bValues);
    bool GetSelected() const { return isSelected; }
    // Raised drawing order while the card is dragged, and back.
    void SetDepth();
    void ResetDepth();
    void SetCallBack(std::function<void(bool)> callBack) { _callBack = std::move(callBack); }
    void SendCallBack();
    // The fill of the missing-mana veil (0 when there is none).
    float FillerAmount() const;

    // A hand slot: the face's tint (greyed while the card is too dear) and the missing-mana veil
    // for the side's shown mana. Each is set only when it changes; a card put in or taken out
    // makes the next call set both. Nothing while the slot is hidden or for the next-card slot.
    void ShowMana(float mana);
    // The next-card slot: counts its card's delay down and, once it is ready, offers it about
    // every 0.7 s until it is taken. Nothing while the slot is hidden or for a hand slot.
    void CountDown(float dt);

protected:
    void Awake() override;
    void Start() override;

private:
    bool IsPowerCardSlot() const;
    void SetFaceColor(Platform::Color color);
    // The sprite on a node of the slot, looked up once: the tint and the fill change every frame.
    static Platform::Sprite* SpriteOf(Platform::Node* node, Platform::Ref<Platform::Sprite>& cache);

    void ForgetShown() {
        shownAffordable_ = -1;
        shownFill_ = -1.0f;
        shownMana_ = -1.0f;
    }

    Platform::Ref<Platform::Sprite> faceSprite_;
    Platform::Ref<Platform::Sprite> fillerSprite_;
    // What the face (1: affordable or ready, 0: greyed) and a hand slot's missing-mana veil last
    // showed, and for which mana: each is set only when the side's mana, the card's cost or the
    // next card's count-down changes it. Forgotten (-1) when a card is put in or taken out, so the
    // next ShowMana or CountDown sets both.
    int shownAffordable_ = -1;
    float shownFill_ = -1.0f;
    float shownMana_ = -1.0f;
    // The next card's offer is scheduled: set with the timer, cleared when the offer runs or a new
    // card cancels it (the only ways that timer ends), so the count-down never searches the timers.
    bool offerPending_ = false;
};

}  // namespace HornRush
