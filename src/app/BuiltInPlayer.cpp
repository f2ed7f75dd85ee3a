/*
 * Plays one side of a match by queuing touches on the shared Input, so its cards go through the
 * same colliders a finger would hit. A frame first notes which lane the opponent used; then, once
 * the pause has run out and no scripted input is pending, it picks a card, picks a lane for that
 * card and queues the gesture. The remembered lane steers the later lane choice. All random draws
 * come from one seeded generator, so adding or reordering a draw can change the decisions after
 * it.
 */
#include "app/BuiltInPlayer.h"

#include <cmath>

#include "app/PilotWidgets.h"
#include "game/battle/HR_BullScript.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/shell/PlayerProfile.h"
#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"

namespace HornRush::App {

namespace {

// Pauses are counted in calls of Frame, so they last the intended seconds only when Frame runs 60
// times per second.
constexpr int kFramesPerSecond = 60;
// Frames of finger movement from the card to the lane.
constexpr int kDragSteps = 12;
// When nothing is affordable, look again soon.
constexpr int kRetryFrames = 20;

// A slot whose m_Card is null still counts; only an m_Card that exists but is inactive rules it
// out.
bool HoldsPlayableCard(const HR_SlotScript* slot) {
    return slot != nullptr && slot->card && (slot->m_Card == nullptr || slot->m_Card->ActiveInHierarchy());
}

// The slot's own collider wins over one in its children. The result can be null, which Play checks
// before using it.
Platform::TouchCollider* SlotTarget(const HR_SlotScript& slot) {
    Platform::Node* node = slot.GetNode();
    if (auto* own = node->GetComponent<Platform::TouchCollider>()) {
        return own;
    }
    return node->GetComponentInChildren<Platform::TouchCollider>();
}

Platform::Vec2 ScreenCentre(const Platform::TouchCollider& collider) {
    return PilotWidgets::WorldToScreen(collider.WorldBox().Center());
}

}  // namespace

BuiltInPlayer::BuiltInPlayer(bool isBlue, std::uint64_t seed) : isBlue_(isBlue), random_(seed) {}

int BuiltInPlayer::PauseFrames(const HR_PlayerScript& side) {
    float seconds;
    if (PlayerProfile::isTutorailMode()) {
        seconds = random_.Range(2.0f, 6.0f);
    } else {
        const float health = side.fMaxHeath > 0.0f ? side.fCurrentHeath / side.fMaxHeath : 0.0f;
        seconds = random_.Range(1.1f, health * 5.0f + 1.5f);
    }
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

void BuiltInPlayer::WatchOpponent(const HR_PlayerScript& side, const HR_PlayerScript& opponent) {
    const int placed = side.CardsPlaced() + opponent.CardsPlaced();
    // cardsPlacedSeen_ starts at -1, so a first look with no cards placed still gets past this
    // test and fills the lane list.
    if (lanes_.size() == side.listLanes.size() && placed == cardsPlacedSeen_) {
        return;  // no bull has entered a lane since the last look
    }
    cardsPlacedSeen_ = placed;
    if (lanes_.size() != side.listLanes.size()) {
        lanes_.clear();
        for (Platform::Node* target : side.listLanes) {
            lanes_.push_back(side.LaneOfTarget(target));
        }
    }
    // New entries start at 0, so bulls already in a lane at the first look are examined too.
    bullsSeen_.resize(lanes_.size(), 0);
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const HR_LaneScript* lane = lanes_[i];
        if (lane == nullptr) {
            continue;
        }
        const auto& bulls = lane->listOfBullInLane;
        // Only the tail of the list is new: with 3 bulls seen and 5 present, indices 3 and 4 are
        // checked. If several lanes gained an opposing bull since the last look, the highest lane
        // index is kept.
        for (std::size_t k = bullsSeen_[i]; k < bulls.size(); ++k) {
            const HR_BullScript* bull = bulls[k].Get();
            if (bull != nullptr && bull->isBlueTeam == opponent.isBlueTeam) {
                opponentLastLane_ = static_cast<int>(i);
            }
        }
        bullsSeen_[i] = bulls.size();
    }
}

HR_SlotScript* BuiltInPlayer::ChooseCard(const HR_PlayerScript& side) {
    for (HR_SlotScript* slot : side.listSlots) {
        if (HoldsPlayableCard(slot) && slot->card->IsPowerCard() && side.CanAfford(*slot)) {
            return slot;
        }
    }
    std::vector<HR_SlotScript*> order;
    for (HR_SlotScript* slot : side.listSlots) {
        if (HoldsPlayableCard(slot)) {
            order.push_back(slot);
        }
    }
    // Fisher-Yates shuffle: each round swaps a random entry among the first n into place n - 1, so
    // three cards take two draws. The draws happen before any cost is checked, so a look that
    // finds nothing affordable still advances the generator.
    for (std::size_t n = order.size(); n > 1; --n) {
        std::swap(order[static_cast<std::size_t>(random_.Next(static_cast<int>(n)))], order[n - 1]);
    }
    for (HR_SlotScript* slot : order) {
        if (side.CanAfford(*slot)) {
            return slot;
        }
    }
    return nullptr;
}

Platform::Node* BuiltInPlayer::ChooseLane(const HR_PlayerScript& side, const HR_SlotScript& card) {
    const auto& lanes = side.listLanes;
    if (lanes.empty()) {
        return nullptr;
    }
    if (card.card->IsPowerCard()) {
        Platform::Node* best = nullptr;
        // Starting at 0 means only a lane with a positive weight can win, and a tie keeps the
        // earlier lane. With no such lane, the power card falls through to the ordinary choice
        // below.
        std::int32_t bestWeight = 0;
        for (Platform::Node* target : lanes) {
            const HR_LaneScript* lane = side.LaneOfTarget(target);
            const std::int32_t weight =
                lane == nullptr ? 0 : (side.isBlueTeam ? lane->iBlueTeamWeight : lane->iRedTeamWeight);
            if (weight > bestWeight) {
                best = target;
                bestWeight = weight;
            }
        }
        if (best != nullptr) {
            return best;
        }
    }
    Platform::Node* chosen = nullptr;
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    // The lane lock applies to the red side only, and index 2 needs at least three lanes.
    if (!side.isBlueTeam && manager != nullptr && manager->isLockLane && lanes.size() > 2) {
        chosen = lanes[2];
    } else if (opponentLastLane_ >= 0 && random_.Range(0, 999) % 7 != 0) {
        // Of the 999 values 0 to 998, 143 are multiples of 7, so about one play in seven ignores
        // the opponent's lane. The index fits because lanes_ was built from this same list in the
        // same order.
        chosen = lanes[static_cast<std::size_t>(opponentLastLane_)];
    } else {
        chosen = lanes[static_cast<std::size_t>(random_.Range(0, static_cast<int>(lanes.size())))];
    }
    // A person sees a jammed start place and picks a free lane instead.
    HR_LaneScript* lane = side.LaneOfTarget(chosen);
    if (!card.card->IsPowerCard() && lane != nullptr && !lane->IsStartPlaceEmpty(side.isBlueTeam, false)) {
        for (Platform::Node* target : lanes) {
            HR_LaneScript* other = side.LaneOfTarget(target);
            if (other != nullptr && other->IsStartPlaceEmpty(side.isBlueTeam, false)) {
                return target;
            }
        }
        return nullptr;  // every start place is jammed: wait
    }
    return chosen;
}

void BuiltInPlayer::Play(Platform::World& world, HR_SlotScript& card, Platform::Node& target) {
    Platform::TouchCollider* cardTarget = SlotTarget(card);
    auto* laneTarget = target.GetComponent<Platform::TouchCollider>();
    // Every early return in this method queues nothing and leaves plays_ alone, while Frame still
    // starts a full pause afterwards.
    if (cardTarget == nullptr || laneTarget == nullptr || !cardTarget->Hittable()) {
        return;
    }
    const Platform::Vec2 from = ScreenCentre(*cardTarget);
    const Platform::Vec2 to = ScreenCentre(*laneTarget);
    auto& input = Platform::Input::Instance();
    if (input.Raycast(world, from) != cardTarget) {
        return;  // something lies over the card
    }
    if (random_.Next(2) == 0) {
        // The second tap lands on whatever is topmost at that point, so the lane itself must be
        // hit there before either tap is queued.
        if (input.Raycast(world, to) != laneTarget) {
            return;
        }
        input.QueueTap(from);
        input.QueueTap(to);
    } else {
        std::vector<Platform::Vec2> path;
        path.reserve(kDragSteps + 1);
        // Both ends are included, giving 13 points with t running from 0 to exactly 1. From x =
        // 100 to x = 220 the finger moves 10 per point.
        for (int i = 0; i <= kDragSteps; ++i) {
            const float t = static_cast<float>(i) / kDragSteps;
            path.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        input.QueueDrag(path, 1);
    }
    ++plays_;
}

void BuiltInPlayer::Frame(Platform::World& world, HR_PlayerScript& side, HR_PlayerScript& opponent) {
    // This runs ahead of the checks below so that the opponent's lane is tracked during pauses
    // too.
    WatchOpponent(side, opponent);
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (!side.isUpdateUI || manager == nullptr || manager->isGameOver) {
        return;
    }
    // The frame that brings the count to 0 also returns, so a wait of 20 skips 20 frames and the
    // 21st decides.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (Platform::Input::Instance().ScriptPending()) {
        return;  // the other hand is busy on the same screen
    }
    HR_SlotScript* card = ChooseCard(side);
    if (card == nullptr) {
        waitFrames_ = kRetryFrames;
        return;
    }
    Platform::Node* target = ChooseLane(side, *card);
    if (target == nullptr) {
        waitFrames_ = kRetryFrames;
        return;
    }
    Play(world, *card, *target);
    waitFrames_ = PauseFrames(side);
}

}  // namespace HornRush::App
