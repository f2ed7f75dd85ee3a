/*
 * Plays the local side of a tutorial match by turning the on-screen hand's hint into a queued
 * touch drag. Each frame looks for a visible hint first, and while one is showing nothing else
 * acts. Without one, the frame either counts towards the patience limit or goes to the built-in
 * player.
 */
#include "app/TutorialPlayer.h"

#include <vector>

#include "app/PilotWidgets.h"
#include "game/battle/HR_DragDropHandScript.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_InGameTutorial.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_PlayerTutorialScript.h"
#include "game/battle/HR_SlotScript.h"
#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"

namespace HornRush::App {

namespace {

// Frames of finger movement from the card to the lane.
constexpr int kDragSteps = 12;
// The hand has reached the card and presses it from this step of its hint on.
constexpr int kHandOnCardState = 3;

// The node's own collider wins over one in its children; with neither the result is null, which
// makes Drag give up.
Platform::TouchCollider* TargetOf(Platform::Node& node) {
    if (auto* own = node.GetComponent<Platform::TouchCollider>()) {
        return own;
    }
    return node.GetComponentInChildren<Platform::TouchCollider>();
}

}  // namespace

TutorialPlayer::TutorialPlayer(std::uint64_t seed) : freePlay_(true, seed) {}

bool TutorialPlayer::Drag(Platform::World& world, Platform::Node& from, Platform::Node& to) {
    Platform::TouchCollider* card = TargetOf(from);
    Platform::TouchCollider* lane = TargetOf(to);
    if (card == nullptr || lane == nullptr || !card->Hittable()) {
        return false;
    }
    const Platform::Vec2 start = PilotWidgets::WorldToScreen(card->WorldBox().Center());
    const Platform::Vec2 end = PilotWidgets::WorldToScreen(lane->WorldBox().Center());
    auto& input = Platform::Input::Instance();
    if (input.Raycast(world, start) != card) {
        return false;  // something lies over the card
    }
    std::vector<Platform::Vec2> path;
    // Both ends are part of the path, hence 13 points for 12 steps: from x 100 to x 340 they lie
    // 20 apart.
    path.reserve(kDragSteps + 1);
    for (int i = 0; i <= kDragSteps; ++i) {
        const float t = static_cast<float>(i) / kDragSteps;
        path.push_back({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
    }
    input.QueueDrag(path, 1);
    return true;
}

bool TutorialPlayer::FollowHint(Platform::World& world, HR_PlayerScript& blue) {
    const HR_InGameTutorial* tutorial = HR_InGameTutorial::Instance();
    HR_DragDropHandScript* hand = tutorial != nullptr ? tutorial->dragDropHandScript : nullptr;
    if (hand == nullptr || !hand->IsPlaying() || hand->State() < kHandOnCardState ||
        !PilotWidgets::Shown(hand->m_FingerTap)) {
        return false;
    }
    framesWithoutHint_ = 0;
    // A negative index becomes a huge unsigned value, so the bounds check below turns it into a
    // null slot too.
    const auto index = static_cast<std::size_t>(hand->SlotIndex());
    HR_SlotScript* slot = index < blue.listSlots.size() ? blue.listSlots[index] : nullptr;
    Platform::Node* lane = hand->DropTarget();
    // The shown card is played as soon as it is paid for; the hand keeps showing it until then.
    if (slot == nullptr || lane == nullptr || !slot->card || !blue.CanAfford(*slot) ||
        Platform::Input::Instance().ScriptPending()) {
        // True although nothing was dragged: Frame then keeps free play from acting while the hint
        // is up.
        return true;
    }
    // A refused drag is not counted, and the next frame with the hint tries it again.
    if (Drag(world, *slot->GetNode(), *lane)) {
        ++hintsFollowed_;
    }
    return true;
}

void TutorialPlayer::Frame(Platform::World& world, HR_PlayerScript& blue, HR_PlayerScript& red) {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr || manager->isGameOver) {
        return;
    }
    if (FollowHint(world, blue)) {
        return;
    }
    const HR_PlayerTutorialScript* lesson = HR_PlayerTutorialScript::Of(blue);
    const bool lessonOver = lesson != nullptr &&
                            lesson->Lesson() == HR_PlayerTutorialScript::PowerLesson::Done &&
                            red.isDeplayCard;
    // Once the lesson is over the count is no longer advanced. Before that, free play starts on
    // the 901st frame since the last hint, the limit being 900, and goes on until a hint sets the
    // count back to zero.
    if (lessonOver || ++framesWithoutHint_ > kPatienceFrames) {
        freePlay_.Frame(world, blue, red);
    }
}

}  // namespace HornRush::App
