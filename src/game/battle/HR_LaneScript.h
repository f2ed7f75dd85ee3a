#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/battle/Card.h"
#include "game/shell/NodeTemplate.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class HR_BullScript;

namespace Platform {
class Label;
class Node;
}  // namespace Platform

namespace HornRush {

// One of the five lanes: holds the bulls both teams played into it, spawns them, applies power
// cards, finds where the two teams' chains meet and sums them on the weight badge, gives a jammed
// start place's stronger opposing chain an extra push, and plays the lane's feedback. Each frame
// it weighs its bulls, then runs each bull's own frame in spawn order.
class HR_LaneScript : public Platform::Component {
public:
    // --- assigned in the scene ----------------------------------------------------------------
    Platform::Node* m_MyDamageHeightLight = nullptr;
    Platform::Node* m_OppDamageHeightLight = nullptr;
    std::int32_t iRedTeamWeight = 0;
    std::int32_t iBlueTeamWeight = 0;
    NodeTemplate pfb_DamageText;
    Platform::Node* m_NoMoreSpaceBg = nullptr;
    Platform::Node* tr_WeightBg = nullptr;
    Platform::Label* lbl_MyWeight = nullptr;
    Platform::Label* lbl_OppWeight = nullptr;
    Platform::Node* m_Arrow = nullptr;
    NodeTemplate pfb_Bull;
    Platform::Node* tr_MyCollider = nullptr;
    Platform::Node* tr_OppCollider = nullptr;
    // Every bull ever spawned here, in spawn order; destroyed bulls stay as dead (null) entries.
    std::vector<Platform::Ref<HR_BullScript>> listOfBullInLane;
    std::int32_t iLaneId = 0;
    std::int32_t iDamageTextDepth = 0;
    std::vector<Platform::Ref<HR_BullScript>> listOfBullNeedToPush;
    bool isCollectPushingBull = false;
    bool bPushingTeam = false;

    // Plays a card here: a bull card spawns a bull at the side's start, a power card boosts it.
    void AddBullInLane(const std::shared_ptr<Card>& card, bool isBlueTeam);
    // Whether the side's start place is free; with feedback, an occupied place shows "no more space".
    bool IsStartPlaceEmpty(bool isBlueTeam, bool isNeedToShowNoMoreSpace);
    std::int32_t getBlueTeamTotalWeight() const { return iBlueTeamWeight; }
    std::int32_t getRedTeamTotalWeight() const { return iRedTeamWeight; }
    bool CanPlacePowerCarOnThatLaneForAI() const { return iRedTeamWeight != 0; }
    // The damage number of a scoring bull of that team.
    void DamageTextAnim(bool isBlueTeam, std::int32_t iDamage);
    void PlayDamageTextAnim(bool isBlueTeam, std::int32_t iDamage);
    // The death of one team's bulls here, after the delay.
    void PlayDeathAnim(bool isPlayDeathAnimForBlue, float delay);

    // f1 lies at most 3 lane units below f2 (or anywhere above it).
    static bool NearByEquals(float f1, float f2) { return f1 + 3.0f >= f2; }
    void UpdateWeight();
    void SmartLanePush();
    void StartPushBull(float fDelay, bool pushingTeam);
    void EnablePowerCard(bool isBlueTeam, const std::shared_ptr<Card>& card);
    void DisablePowerCard(bool isBlueTeam, const std::shared_ptr<Card>& card, float delay);
    void DisplayArrow(bool isBlueTeam);
    void ShowNoMoreSpace(bool isBlueTeam);

    // Lane-local y where a team's bulls appear.
    float StartPoint(bool isBlueTeam) const;
    // Live bulls, in spawn order.
    std::vector<HR_BullScript*> LiveBulls() const;
    // How many, without making the list.
    int LiveBullCount() const;

    static constexpr const char* kSmartPush = "SmartLanePush";

protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

private:
    void ScheduleSmartPush(float delay);
    Platform::Routine StartPushBullRoutine(bool pushingTeam);
    Platform::Routine ShowNoMoreSpaceRoutine(bool isBlueTeam);
    Platform::Routine DamageTextRoutine(bool isBlueTeam, std::int32_t iDamage);
    Platform::Routine DeathRoutine(bool isPlayDeathAnimForBlue, float delay);
    Platform::Routine DisablePowerCardRoutine(bool isBlueTeam, std::shared_ptr<Card> card, float delay);

    // Drops the bulls that are gone from bulls_.
    void ForgetGoneBulls();

    // The lane's live bulls in spawn order, for its per-frame work (the weight pass, then each
    // bull's own frame): a bull joins when it spawns and is dropped by the first weight pass that
    // finds it gone (its Ref reads null).
    std::vector<Platform::Ref<HR_BullScript>> bulls_;
};

}  // namespace HornRush
