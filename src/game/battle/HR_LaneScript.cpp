/*
 * Runs one lane of a match, in which blue bulls head for higher y and red bulls for lower y. A
 * card played here either boosts its team's live bulls for a while or becomes a bull, which joins
 * two lists: listOfBullInLane keeps its entry after death, bulls_ drives the frame work. Each
 * frame the weight pass finds the two fronts and sums the touching chains, then the bulls step. A
 * timer invoked by name looks for a blocked start place and reuses the weight pass, switched by
 * isCollectPushingBull, to gather the chain to push. Timed feedback runs as routines that wait
 * between steps.
 */
#include "game/battle/HR_LaneScript.h"

#include <cmath>
#include <string>

#include "game/battle/FieldView.h"
#include "game/battle/HR_BullScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/MatchRandom.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

// The share of each touching bull's force that counts toward its chain's push in the lane's
// weight-and-force comparison.
constexpr float kChainForceShare = 0.3f;
constexpr float kBullDepth = 200.0f;

// Picks the sound by card id; an id that is not listed makes no sound, and the bull spawns all the
// same.
void PlaySpawnSound(const Card& card) {
    const std::string id = card.CardId().value_or("");
    if (id == "CDID_1") {
        MyGameManager::Play(&MyGameManager::spawn_heavyBulls_1);
    } else if (id == "CDID_2") {
        MyGameManager::Play(&MyGameManager::spawn_heavyBulls_2);
    } else if (id == "CDID_3") {
        MyGameManager::Play(&MyGameManager::spawn_heavyBulls_3);
    } else if (id == "CDID_4") {
        MyGameManager::Play(&MyGameManager::spawn_heavyBulls_4);
    } else if (id == "CDID_5") {
        MyGameManager::Play(&MyGameManager::spawn_heavyBulls_6);
    } else if (id == "CDID_6") {
        MyGameManager::Play(&MyGameManager::boostPup_deploySfx);
    }
}

// In lane units: half of it reaches ahead of a bull's centre when the front is sought, and the
// whole of it is the step from one chained bull to the next.
float CardSize(const HR_BullScript& bull) {
    return static_cast<float>(bull.Values().size);
}

}  // namespace

void HR_LaneScript::Awake() {
    // Invoke() finds the push check by this name, so it is registered here, before Start()
    // schedules it for the first time.
    RegisterInvokable(kSmartPush, [this] { SmartLanePush(); });
}

void HR_LaneScript::Start() {
    ScheduleSmartPush(2.0f);
}

void HR_LaneScript::Update(float /*dt*/) {
    // Must come before the loop: it drops destroyed bulls from bulls_, and the loop relies on live
    // entries.
    UpdateWeight();
    // Then each bull's own frame, in spawn order: the lane runs them, so a bull has no frame hook.
    for (const auto& bull : bulls_) {
        bull->Step();
    }
}

// Twice the marker's local y: a marker at -300 puts the start at -600. A missing marker gives 0,
// the middle of the lane. The other team's start doubles as a bull's end point.
float HR_LaneScript::StartPoint(bool isBlueTeam) const {
    const Platform::Node* marker = isBlueTeam ? tr_MyCollider : tr_OppCollider;
    return marker != nullptr ? 2.0f * marker->LocalPosition().y : 0.0f;
}

// The pointers are plain and do not turn null when a bull is destroyed, so use the list at once
// and build a new one after each wait in a routine.
std::vector<HR_BullScript*> HR_LaneScript::LiveBulls() const {
    std::vector<HR_BullScript*> live;
    for (const auto& ref : listOfBullInLane) {
        if (HR_BullScript* bull = ref.Get()) {
            live.push_back(bull);
        }
    }
    return live;
}

int HR_LaneScript::LiveBullCount() const {
    int live = 0;
    for (const auto& ref : listOfBullInLane) {
        if (ref.Get() != nullptr) {
            ++live;
        }
    }
    return live;
}

// Cancelling first keeps a single check pending, and the latest call decides the delay: a refused
// play that asks for 1 second replaces a check that was still 5 seconds away.
void HR_LaneScript::ScheduleSmartPush(float delay) {
    CancelInvoke(kSmartPush);
    Invoke(kSmartPush, delay);
}

void HR_LaneScript::AddBullInLane(const std::shared_ptr<Card>& card, bool isBlueTeam) {
    if (!card) {
        return;
    }
    // A power card leaves no bull behind; it acts on the bulls already in the lane and is done.
    if (card->IsPowerCard()) {
        EnablePowerCard(isBlueTeam, card);
        return;
    }
    PlaySpawnSound(*card);
    const Platform::Vec3 start{0.0f, StartPoint(isBlueTeam), kBullDepth};
    const Platform::Vec3 end{0.0f, StartPoint(!isBlueTeam), kBullDepth};

    // The number counts both teams and dead entries too, so a blue bull followed by a red one are
    // Blue0 and Red1, and a death does not free a number for reuse.
    const std::string name = (isBlueTeam ? "Blue" : "Red") + std::to_string(listOfBullInLane.size());
    Platform::Node* node = nullptr;
    {
        Platform::World::AwakeScope scope(GetWorld());
        node = pfb_Bull ? pfb_Bull(GetWorld(), GetNode()) : nullptr;
        if (node != nullptr) {
            node->SetName(name);
            node->SetLocalPosition(start);
            node->SetLocalScale(Platform::Vec3::One());
        }
    }
    HR_BullScript* bull = node != nullptr ? node->GetComponent<HR_BullScript>() : nullptr;
    if (bull == nullptr) {
        return;
    }
    listOfBullInLane.emplace_back(bull);
    bulls_.emplace_back(bull);
    bull->SetBull(card, isBlueTeam, start, end);
    DisplayArrow(isBlueTeam);
}

// Keeps the order of the remaining bulls, which the chain walk in UpdateWeight() depends on.
// listOfBullInLane is left as it is.
void HR_LaneScript::ForgetGoneBulls() {
    std::erase_if(bulls_, [](const Platform::Ref<HR_BullScript>& bull) { return bull.IsNull(); });
}

// Runs every frame, and once more from StartPushBullRoutine() with isCollectPushingBull set; that
// extra run also fills listOfBullNeedToPush with the pushing team's chain. The flag is down again
// on both ways out, so ordinary frames collect nothing.
void HR_LaneScript::UpdateWeight() {
    // Each team's front: the bull reaching furthest toward the other team, the later one on a tie.
    float blueFront = -3000.0f;
    // The two start values lie so far apart that a lane holding one team or none makes no contact:
    // -3000 plus the tolerance of 3 stays well below a red front at, say, -400.
    float redFront = 3000.0f;
    float blueRef = 0.0f;
    float redRef = 0.0f;
    bool anyGone = false;
    for (const auto& ref : bulls_) {
        const HR_BullScript* bull = ref.Get();
        if (bull == nullptr) {
            anyGone = true;
            continue;
        }
        const float y = bull->LaneY();
        // A bull at y 100 with size 80 reaches 140 if it is blue and 60 if it is red. The front
        // edge picks the leading bull, while the centre is kept as the start of the chain walk.
        const float half = CardSize(*bull) * 0.5f;
        if (bull->isBlueTeam) {
            if (y + half >= blueFront) {
                blueFront = y + half;
                blueRef = y;
            }
        } else if (y - half <= redFront) {
            redFront = y - half;
            redRef = y;
        }
    }
    // The passes below see live bulls only.
    if (anyGone) {
        ForgetGoneBulls();
    }

    // With a blue front at 140, a red front at 143 still touches and one at 144 does not.
    // Overlapping fronts count as contact as well.
    const bool contact = NearByEquals(blueFront, redFront);
    if (tr_WeightBg != nullptr) {
        if (contact) {
            // The badge's active state doubles as the memory of the previous pass: the sound plays
            // when contact begins and stays quiet while it lasts.
            if (!tr_WeightBg->ActiveSelf()) {
                MyGameManager::Play(&MyGameManager::bull_Collide_Heavy);
            }
            tr_WeightBg->SetActive(true);
            tr_WeightBg->SetLocalPosition({50.0f, redFront, 0.0f});
            tr_WeightBg->SetLocalScale({0.8f, 0.8f, 1.0f});
        } else {
            tr_WeightBg->SetActive(false);
        }
    }
    if (!contact) {
        // Without contact both weights read 0, so CanPlacePowerCarOnThatLaneForAI() can only be
        // true while the chains meet.
        iBlueTeamWeight = 0;
        iRedTeamWeight = 0;
        isCollectPushingBull = false;
        return;
    }

    // Each chain is one pass in spawn order from the front bull backwards.
    std::int32_t blueForce = 0;
    std::int32_t blueWeight = 0;
    // ref is where the next chained bull's centre is expected, at first the front bull's own.
    // After a bull at 200 with size 100 it becomes 100: a later bull at 97 still belongs, one at
    // 96 leaves a gap and is passed over. Spawn order matters, since each bull is tested only once
    // against the ref left by those before it.
    float ref = blueRef;
    for (const auto& bull : bulls_) {
        if (!bull->isBlueTeam) {
            continue;
        }
        const float y = bull->LaneY();
        if (NearByEquals(y, ref)) {
            // The fraction is cut off for each bull before adding: two bulls with a force of 55
            // give 16 each, so 32 and not 33.
            blueForce += static_cast<std::int32_t>(bull->fForceY * kChainForceShare);
            blueWeight += bull->Values().weight;
            ref = y - CardSize(*bull);
            if (isCollectPushingBull && bPushingTeam) {
                listOfBullNeedToPush.push_back(bull);
            }
        }
    }
    std::int32_t redForce = 0;
    std::int32_t redWeight = 0;
    ref = redRef;
    for (const auto& bull : bulls_) {
        if (bull->isBlueTeam) {
            continue;
        }
        const float y = bull->LaneY();
        // The mirror of the blue test, with the arguments swapped because red's chain extends
        // upwards: after a bull at 200 with size 100, one at 303 still belongs and one at 304 does
        // not.
        if (NearByEquals(ref, y)) {
            redForce += static_cast<std::int32_t>(bull->fForceY * kChainForceShare);
            redWeight += bull->Values().weight;
            ref = y + CardSize(*bull);
            if (isCollectPushingBull && !bPushingTeam) {
                listOfBullNeedToPush.push_back(bull);
            }
        }
    }
    if (isCollectPushingBull) {
        // An equal force is not enough: the collected chain is dropped and nobody gets pushed.
        const bool stronger = bPushingTeam ? blueForce > redForce : redForce > blueForce;
        if (!stronger) {
            listOfBullNeedToPush.clear();
        }
    }
    if (lbl_MyWeight != nullptr) {
        // The labels show the force sums, while the weight sums go into the two fields read
        // through the getters.
        lbl_MyWeight->SetNumber(static_cast<long long>(blueForce));
    }
    if (lbl_OppWeight != nullptr) {
        lbl_OppWeight->SetNumber(static_cast<long long>(redForce));
    }
    iBlueTeamWeight = blueWeight;
    iRedTeamWeight = redWeight;
    isCollectPushingBull = false;
}

// A blocked blue start makes red the pushing team and the other way round. Blue's start is tested
// first, so when both are blocked red pushes. The tests run without feedback, which would show the
// banner and reschedule this check. Only the idle branch schedules the next one, since the push
// routine does so itself when it ends.
void HR_LaneScript::SmartLanePush() {
    CancelInvoke(kSmartPush);
    if (!IsStartPlaceEmpty(true, false)) {
        StartPushBull(0.0f, false);
    } else if (!IsStartPlaceEmpty(false, false)) {
        StartPushBull(0.0f, true);
    } else {
        ScheduleSmartPush(2.0f);
    }
}

void HR_LaneScript::StartPushBull(float /*fDelay*/, bool pushingTeam) {
    StartRoutine(StartPushBullRoutine(pushingTeam));
}

Platform::Routine HR_LaneScript::StartPushBullRoutine(bool pushingTeam) {
    co_await Platform::NextFrame{};
    // Emptied before the pass, because UpdateWeight() only appends and a leftover bull would be
    // pushed again.
    listOfBullNeedToPush.clear();
    isCollectPushingBull = true;
    bPushingTeam = pushingTeam;
    UpdateWeight();
    isCollectPushingBull = false;
    // A lone bull gets no extra push; it takes a chain of at least two.
    if (listOfBullNeedToPush.size() >= 2) {
        for (const auto& ref : listOfBullNeedToPush) {
            if (HR_BullScript* bull = ref.Get()) {
                bull->ApllyPushForce(2.1f);
            }
        }
    }
    co_await Platform::WaitForSeconds{0.1f};
    isCollectPushingBull = false;
    listOfBullNeedToPush.clear();
    ScheduleSmartPush(5.0f);
}

// Bulls of either team block the place. Asking with feedback also brings the next push check
// forward to 1 second, whether or not the place turns out to be free.
bool HR_LaneScript::IsStartPlaceEmpty(bool isBlueTeam, bool isNeedToShowNoMoreSpace) {
    if (isNeedToShowNoMoreSpace) {
        ScheduleSmartPush(1.0f);
    }
    const float s = StartPoint(isBlueTeam);
    bool occupied = false;
    for (const auto& ref : listOfBullInLane) {
        const HR_BullScript* bull = ref.Get();
        if (bull == nullptr) {
            continue;
        }
        const float y = bull->LaneY();
        const float half = bull->BullHeight() * 0.5f;
        // Both limits are strict, so a bull that just touches the start point leaves it free: with
        // the start at -600 and a height of 80, a bull at -560 does not block it and one at -561
        // does.
        if (y - half < s && s < y + half) {
            occupied = true;
            break;
        }
    }
    if (occupied && isNeedToShowNoMoreSpace) {
        ShowNoMoreSpace(isBlueTeam);
    }
    return !occupied;
}

void HR_LaneScript::ShowNoMoreSpace(bool isBlueTeam) {
    StartRoutine(ShowNoMoreSpaceRoutine(isBlueTeam));
}

Platform::Routine HR_LaneScript::ShowNoMoreSpaceRoutine(bool isBlueTeam) {
    co_await Platform::NextFrame{};
    if (m_NoMoreSpaceBg == nullptr) {
        co_return;
    }
    const float s = StartPoint(isBlueTeam);
    m_NoMoreSpaceBg->SetActive(true);
    m_NoMoreSpaceBg->SetLocalPosition({0.0f, s, 0.0f});
    m_NoMoreSpaceBg->SetOpacity(0.0f);
    m_NoMoreSpaceBg->SetLocalScale(
        FieldView::FacingScale(FieldView::ReaderAt(isBlueTeam ? MatchSide::Blue : MatchSide::Red)));
    // Slides 60 units into the lane while fading in over half a second, then stays until the full
    // second is over.
    Platform::TweenPosition::Begin(*m_NoMoreSpaceBg, 0.5f, {0.0f, isBlueTeam ? s + 60.0f : s - 60.0f, 0.0f});
    Platform::TweenAlpha::Begin(*m_NoMoreSpaceBg, 0.5f, 1.0f);
    co_await Platform::WaitForSeconds{1.0f};
    m_NoMoreSpaceBg->SetActive(false);
}

void HR_LaneScript::DisplayArrow(bool isBlueTeam) {
    if (m_Arrow == nullptr) {
        return;
    }
    const float s = StartPoint(isBlueTeam);
    m_Arrow->SetActive(true);
    m_Arrow->SetLocalPosition({0.0f, s, 0.0f});
    if (auto* sprite = m_Arrow->GetComponent<Platform::Sprite>()) {
        sprite->SetColor(isBlueTeam ? Platform::Color{0.0f, 0.0f, 1.0f, 1.0f}
                                    : Platform::Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    // Flipping both axes turns the arrow half round, so red's points down the lane.
    m_Arrow->SetLocalScale(isBlueTeam ? Platform::Vec3{1.0f, 1.0f, 1.0f}
                                      : Platform::Vec3{-1.0f, -1.0f, 1.0f});
    m_Arrow->SetOpacity(0.5f);
    // The arrow is only seen (each showing places it anew).
    Platform::TweenPosition::Begin(*m_Arrow, 1.0f, {0.0f, isBlueTeam ? s + 250.0f : s - 250.0f, 0.0f})
        .readBy = Platform::Tweener::ReadBy::DrawingOnly;
    Platform::TweenAlpha::Begin(*m_Arrow, 1.3f, 0.0f);
}

// Boosts the bulls alive at this moment; a bull spawned while the boost runs does not get it. The
// matching division is started here with the card's own duration.
void HR_LaneScript::EnablePowerCard(bool isBlueTeam, const std::shared_ptr<Card>& card) {
    MyGameManager::Play(&MyGameManager::boostPup_buffSfx);
    for (HR_BullScript* bull : LiveBulls()) {
        if (bull->isBlueTeam == isBlueTeam) {
            bull->ApllyMulPushForce(card->MulForceValue());
        }
    }
    DisablePowerCard(isBlueTeam, card, card->MulForceTime());
}

void HR_LaneScript::DisablePowerCard(bool isBlueTeam, const std::shared_ptr<Card>& card, float delay) {
    StartRoutine(DisablePowerCardRoutine(isBlueTeam, card, delay));
}

// The card is taken by value so that the routine shares its ownership and can still read it after
// the wait.
Platform::Routine HR_LaneScript::DisablePowerCardRoutine(bool isBlueTeam, std::shared_ptr<Card> card,
                                                         float delay) {
    // The live bulls are listed only after the wait, so those that died during the boost are left
    // out.
    co_await Platform::WaitForSeconds{delay};
    for (HR_BullScript* bull : LiveBulls()) {
        if (bull->isBlueTeam == isBlueTeam && bull->isPowerApply) {
            // Read again now: the card editor may have changed it meanwhile.
            bull->ApllyDivPushForce(card->MulForceValue());
        }
    }
}

void HR_LaneScript::DamageTextAnim(bool isBlueTeam, std::int32_t iDamage) {
    PlayDamageTextAnim(isBlueTeam, iDamage);
}

void HR_LaneScript::PlayDamageTextAnim(bool isBlueTeam, std::int32_t iDamage) {
    StartRoutine(DamageTextRoutine(isBlueTeam, iDamage));
}

// isBlueTeam is the scoring side, so the number and the highlight appear at the opposite end. The
// highlight lasts 0.2 seconds; the number grows and drifts for 0.4, starts fading at 0.5 and is
// destroyed at 0.9.
Platform::Routine HR_LaneScript::DamageTextRoutine(bool isBlueTeam, std::int32_t iDamage) {
    co_await Platform::NextFrame{};
    auto& random = MatchRandom::Cosmetic();
    const auto dx = static_cast<float>(random.Range(-20, 20));
    const auto dy = static_cast<float>(random.Range(10, 20));
    Platform::Vec3 position;
    Platform::Vec3 target;
    Platform::Node* highlight = nullptr;
    if (isBlueTeam) {
        // Starts 40 units inside the end and drifts back toward it: with the marker at 300 the
        // number appears at 560 and moves up by dy.
        const float y = 2.0f * (tr_OppCollider != nullptr ? tr_OppCollider->LocalPosition().y : 0.0f) - 40.0f;
        position = {dx, y, kBullDepth};
        target = {dx, y + dy, kBullDepth};
        highlight = m_OppDamageHeightLight;
    } else {
        const float y = 2.0f * (tr_MyCollider != nullptr ? tr_MyCollider->LocalPosition().y : 0.0f) + 40.0f;
        position = {dx, y, kBullDepth};
        target = {dx, y - dy, kBullDepth};
        highlight = m_MyDamageHeightLight;
    }
    if (highlight != nullptr) {
        highlight->SetActive(true);
    }
    // Held as a Ref because the node may be destroyed during the waits below; each step reads it
    // again and is skipped if it is gone.
    Platform::Ref<Platform::Node> text;
    {
        Platform::World::AwakeScope scope(GetWorld());
        text = pfb_DamageText ? pfb_DamageText(GetWorld(), GetNode()) : nullptr;
    }
    if (Platform::Node* node = text.Get()) {
        node->SetLocalPosition(position);
        // The hit lands on the other side's end; two players on one device read it from there.
        const MatchSide end = isBlueTeam ? MatchSide::Red : MatchSide::Blue;
        const Platform::Vec3 scale = FieldView::FacingScale(FieldView::ReaderAt(end));
        node->SetLocalScale(scale);
        if (auto* label = node->GetComponentInChildren<Platform::Label>()) {
            label->SetText("- " + std::to_string(iDamage));
        }
        node->SetDepth(iDamageTextDepth);
        // Each number gets a depth one above the one before, so numbers that overlap keep distinct
        // depths.
        iDamageTextDepth += 1;
        Platform::TweenScale::Begin(*node, 0.4f, scale * 1.5f).curve = Platform::TweenCurve::EaseInOut;
        Platform::TweenPosition::Begin(*node, 0.4f, target);
    }
    co_await Platform::WaitForSeconds{0.2f};
    if (highlight != nullptr) {
        highlight->SetActive(false);
    }
    co_await Platform::WaitForSeconds{0.3f};
    if (Platform::Node* node = text.Get()) {
        Platform::TweenAlpha::Begin(*node, 0.3f, 0.0f);
    }
    co_await Platform::WaitForSeconds{0.4f};
    if (Platform::Node* node = text.Get()) {
        node->Destroy();
    }
}

void HR_LaneScript::PlayDeathAnim(bool isPlayDeathAnimForBlue, float delay) {
    StartRoutine(DeathRoutine(isPlayDeathAnimForBlue, delay));
}

Platform::Routine HR_LaneScript::DeathRoutine(bool isPlayDeathAnimForBlue, float delay) {
    co_await Platform::WaitForSeconds{delay};
    float d = 0.0f;
    for (HR_BullScript* bull : LiveBulls()) {
        // Done for both teams' bulls, while only the named team dies. Its bulls start 0.1 seconds
        // apart in spawn order: 0, 0.1, 0.2 and so on.
        bull->SetBoxColliderNull();
        if (bull->isBlueTeam == isPlayDeathAnimForBlue) {
            bull->PlayDeathAnim(d);
            d += 0.1f;
        }
    }
}

}  // namespace HornRush
