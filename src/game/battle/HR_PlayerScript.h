#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/battle/Card.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Label;
class Node;
class ProgressBar;
}  // namespace Platform

namespace HornRush {

class HR_LaneScript;
class HR_SlotScript;

// One side of the match (blue at the bottom, red at the top): its deck, hand and next card, its
// mana, its name and avatar, its touch targets on the five lanes, its health bar and the crowns it
// takes from the other side.
class HR_PlayerScript : public Platform::Component {
public:
    // --- scene values and elements --------------------------------------------------------------
    bool isBlueTeam = true;
    bool isAI = false;
    bool isDeplayCard = true;
    bool isUpdateUI = false;
    std::vector<std::shared_ptr<Card>> cards;
    std::vector<HR_SlotScript*> listSlots;
    HR_SlotScript* m_NextCardSlotScript = nullptr;
    std::vector<HR_SlotScript*> listNextSlotShouldBeFill;
    float fTimeToFillFullMana = 10.0f;
    float fSlotMana = 10.0f;
    float fOneManaFullTime = 1.0f;
    float fCurrentFillMana = 0.0f;
    float fCurrentMana = 0.0f;
    float fManaFillStopeBy = 0.0f;
    float fMaxHeath = 65.0f;
    float fCurrentHeath = 65.0f;
    // The side's touch target on each lane, in lane order (each lies inside its lane).
    std::vector<Platform::Node*> listLanes;
    std::vector<Platform::Node*> listLaneHeightLight;

    Platform::ProgressBar* manaBar = nullptr;
    Platform::Label* lbl_ManaCount = nullptr;
    Platform::Node* spr_ManaRequiredThatCard = nullptr;
    Platform::Node* m_PlayerIcon = nullptr;
    Platform::Label* lbl_PlayerName = nullptr;
    Platform::Label* lbl_HealthCount = nullptr;
    Platform::ProgressBar* healthBar = nullptr;
    Platform::Node* m_ManaBg = nullptr;
    Platform::Node* m_NextCardSlot = nullptr;
    Platform::Node* m_DeckCards = nullptr;
    Platform::Node* m_Opp_Container = nullptr;
    Platform::Node* m_FingerEffefct = nullptr;
    Platform::Node* m_TutorialArrow = nullptr;
    Platform::Node* m_HealthOuterBg = nullptr;
    std::int32_t iFingerAnimIndex = 1;

    // --- health and crowns ----------------------------------------------------------------------
    std::int32_t iCrownCollectCount = 0;
    float fCurrFillValue = 1.0f;
    float fNextFillValue = 1.0f;
    bool isShow1DestroyAnim = false;
    bool isShow2DestroyAnim = false;
    bool isShow3DestroyAnim = false;
    Platform::Node* sprt_Health = nullptr;
    Platform::Node* sprt_HealtShine = nullptr;
    Platform::Node* spr_HealthWhiteFiller = nullptr;
    // Break effects: 2 the top segment, 1 the middle, 0 the last.
    std::array<Platform::Node*, 3> HealthDestroyAnim{};
    Platform::Label* lbl_CrownCount = nullptr;

    // --- selection (card play input) --------------------------------------------------------------
    HR_SlotScript* selectedCrad = nullptr;
    HR_LaneScript* selectedLane = nullptr;

    // Starts the side: touch targets, deck, mana, hand, name and avatar, layout.
    void InitAndStart();
    void UpdateManaBar();
    void GanratingCardAndFillInSlot();
    void SetNextCard();
    void SetNextCardInSlot(bool bValues);
    std::shared_ptr<Card> GeneratingNextcardBaseOnLogic();
    void FillThatSlotByNextCard(HR_SlotScript* slotScript);
    void UpdateLaneColliderSize(float delay);
    // Plays the slot's card on the lane: spends its mana, puts it into the lane, refills the slot.
    void PlaceCardOnLane(HR_SlotScript* slotScript, HR_LaneScript* lane);
    // Whether the side can pay for the slot's card.
    bool CanAfford(const HR_SlotScript& slot) const;
    // Cards this side has placed on a lane this match: a placement is the only way a bull enters
    // a lane, so whoever watches the lanes' bulls has nothing new to see while the counts stand.
    int CardsPlaced() const { return cardsPlaced_; }

    void ReduceHealthBarBy(float fDecHealthValue);
    void UpdateCrown(float fOtherPlayerHealth);
    void UpdateLevelProgressionBar(float fMoveTo);
    void ShowHealthOuterBg();
    void HideHealthOuterBg();
    void ShowHealthArrow();

    // The health bar's (clamped) value.
    float HealthValue() const;
    // The lane that holds a node of the field (a touch target), or nullptr.
    static HR_LaneScript* LaneOf(Platform::Node* node);
    // The same for this side: the lanes of its own touch targets are remembered (a look-up climbs
    // the tree testing each component's type); any other node is looked up as LaneOf does.
    HR_LaneScript* LaneOfTarget(Platform::Node* node) const;
    // Whether this side's band is at the bottom of this device's screen (blue's, unless the match
    // shows red there).
    bool AtBottom() const;
    // Whether this side is laid out for nobody across the table (the computer, the tutorial's
    // opponent or a distant player at the top): its band sits upright at the top with its hand
    // folded away, its texts read from below.
    bool FoldsAway() const;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    // The mana's fill for this frame: none before the match is on or after it, none for a moment
    // after a card is paid for.
    void FillMana(float dt);
    void SetNameAndAvatar();
    void ApplyTopLayout();
    void SetRandomAvatar();
    void SetAvatar(const std::string& image);
    void FlashAvatar();
    Platform::Routine FillSlotLater(HR_SlotScript* slot);
    Platform::Routine WhiteBarRoutine();
    Platform::Routine BreakSequence();
    Platform::Routine FlyCrown(Platform::Node* crown, std::int32_t newCount);
    Platform::Routine LaneColliderRoutine(float delay);
    bool InTutorial() const;

    Platform::RoutineHandle whiteBar_;
    // The lane of each of listLanes, by its place there. An entry is looked up again when the
    // target at its place is another one or its lane has gone.
    struct KnownLane {
        Platform::Node* target = nullptr;
        Platform::Ref<HR_LaneScript> lane;
    };
    mutable std::vector<KnownLane> knownLanes_;
    int cardsPlaced_ = 0;
    // The profile's tutorial flag, read once: it changes only after a tutorial match has ended,
    // and every match builds its players anew.
    mutable std::optional<bool> inTutorial_;
};

}  // namespace HornRush
