/*
 * Turns key and gamepad presses into the tap calls of one side's HR_CardPlayInput. Update asks
 * Devices which hardware drives the side, checks that the lanes are open to taps, then passes the
 * untaken presses to Apply, which picks a slot, moves the lane cursor or plays on a lane. The
 * picked card is not kept here but read from the side's selectedCrad. Slots and lanes are gathered
 * and sorted by screen position at each use. Attach must run first: until side_ is set, Devices
 * returns 0 and Update stops.
 */
#include "game/battle/HR_DeviceCardPlay.h"

#include <algorithm>

#include "game/battle/HR_CardPlayInput.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenAlpha.h"

namespace HornRush {

using Platform::Control;

namespace {

float ScreenX(const Platform::Node& node) {
    const Platform::Vec3 at = node.WorldPosition();
    return Platform::Camera::Main().WorldToScreen({at.x, at.y}).x;
}

// Sorts nodes-with-a-place by their screen x, from the viewer's left.
template <typename T, typename NodeOf>
void SortFromLeft(T* first, T* last, bool fromTop, NodeOf nodeOf) {
    // For a viewer at the top the order is reversed, since their left is the screen's right:
    // screen x values 100, 300 and 500 come out as 500, 300, 100. Both comparisons are strict, as
    // std::sort requires of its ordering.
    std::sort(first, last, [&](T a, T b) {
        const float xa = ScreenX(*nodeOf(a));
        const float xb = ScreenX(*nodeOf(b));
        return fromTop ? xa > xb : xa < xb;
    });
}

}  // namespace

void HR_DeviceCardPlay::Attach(HR_PlayerScript& side) {
    Platform::Node* node = side.GetNode();
    auto* play = node->GetComponent<HR_DeviceCardPlay>();
    if (play == nullptr) {
        play = node->AddComponent<HR_DeviceCardPlay>();
    }
    play->side_ = &side;
    play->input_ = &HR_CardPlayInput::For(side);
}

bool HR_DeviceCardPlay::PlayedHere(const HR_PlayerScript& side) {
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    return !side.isAI && (commands == nullptr || !commands->PlayedElsewhere(side));
}

unsigned HR_DeviceCardPlay::Devices() const {
    if (side_ == nullptr || !PlayedHere(*side_)) {
        return 0;
    }
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    const HR_PlayerScript* other = nullptr;
    if (manager != nullptr) {
        other = manager->PlayerScript == side_ ? manager->OpponentScript : manager->PlayerScript;
    }
    // Only when the other side is also played here are the devices split, so that one press cannot
    // drive both hands.
    if (other == nullptr || !PlayedHere(*other)) {
        return Platform::kAnyControlDevice;
    }
    return SeenFromTop() ? Platform::kGamepad : Platform::kKeyboard;
}

bool HR_DeviceCardPlay::SeenFromTop() const {
    const auto& slots = side_->listSlots;
    // One slot stands for the whole hand: the side counts as seen from the top when that slot lies
    // in the upper half of the screen, y 120 of 1000 for example. Without a slot the team colour
    // decides.
    const auto first =
        std::find_if(slots.begin(), slots.end(), [](const HR_SlotScript* s) { return s != nullptr; });
    if (first == slots.end()) {
        return !side_->isBlueTeam;
    }
    const Platform::Vec3 at = (*first)->GetNode()->WorldPosition();
    const Platform::Camera& camera = Platform::Camera::Main();
    return camera.WorldToScreen({at.x, at.y}).y < static_cast<float>(camera.ScreenHeight()) / 2.0f;
}

std::size_t HR_DeviceCardPlay::SlotsFromLeft(std::array<HR_SlotScript*, 8>& out) const {
    std::size_t count = 0;
    for (HR_SlotScript* slot : side_->listSlots) {
        // Null entries are skipped without leaving a gap, so a position counts the slots that
        // exist, and entries past the array's size are dropped before sorting.
        if (slot != nullptr && count < out.size()) {
            out[count++] = slot;
        }
    }
    SortFromLeft(out.data(), out.data() + count, SeenFromTop(),
                 [](HR_SlotScript* s) { return s->GetNode(); });
    return count;
}

std::size_t HR_DeviceCardPlay::LanesFromLeft(std::array<Platform::Node*, kLanes>& out) const {
    std::size_t count = 0;
    for (Platform::Node* target : side_->listLanes) {
        if (target != nullptr && count < out.size()) {
            out[count++] = target;
        }
    }
    SortFromLeft(out.data(), out.data() + count, SeenFromTop(), [](Platform::Node* n) { return n; });
    return count;
}

bool HR_DeviceCardPlay::Tappable(Platform::Node* target) {
    auto* collider = target != nullptr ? target->GetComponent<Platform::TouchCollider>() : nullptr;
    if (collider == nullptr || !collider->Hittable()) {
        return false;
    }
    const Platform::Vec2 centre = Platform::Camera::Main().WorldToScreen(collider->WorldBox().Center());
    return Platform::Input::Instance().Raycast(centre) == collider;
}

void HR_DeviceCardPlay::Update(float /*dt*/) {
    auto& input = Platform::Input::Instance();
    // Until a key or a pad is pressed there is no cursor to show or hide, and nothing to play.
    if (!active_ && !input.HasControls(Platform::kAnyControlDevice)) {
        return;
    }
    // The cursor goes out but laneCursor_ stays, so the next key carries on from the same lane. A
    // key pressed in this same frame can light it again below.
    if (input.FingerWentDown() && active_) {
        active_ = false;
        HideCursor();
    }
    const unsigned devices = Devices();
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (devices == 0 || manager == nullptr || manager->isGameOver) {
        HideCursor();
        return;
    }
    if (input.HasControls(devices)) {
        std::array<Platform::Node*, kLanes> lanes{};
        const std::size_t count = LanesFromLeft(lanes);
        // Covered lanes (a pop-up, the pause screen, the versus screen): the keys are the menus'.
        if (count == 0 || !Tappable(lanes[count / 2])) {
            return;
        }
        active_ = true;
        if (laneCursor_ < 0) {
            laneCursor_ = kLanes / 2;  // the middle lane, where the first card most often goes
        }
        input.ForEachUntaken(devices, [this](const Platform::ControlPress& press) { Apply(press.control); });
    }
    if (active_) {
        ShowCursor();
    }
}

void HR_DeviceCardPlay::Apply(Control control) {
    switch (control) {
        case Control::Slot1:
        case Control::Slot2:
        case Control::Slot3:
        case Control::Slot4:
            // The subtraction relies on Slot1 to Slot4 being consecutive values: Slot3 gives 2,
            // the third slot from the left. The lane keys below rely on the same.
            PickSlot(static_cast<int>(control) - static_cast<int>(Control::Slot1));
            break;
        case Control::SlotPrevious:
            StepSlot(-1);
            break;
        case Control::SlotNext:
            StepSlot(1);
            break;
        case Control::Left:
            MoveLane(-1);
            break;
        case Control::Right:
            MoveLane(1);
            break;
        case Control::Lane1:
        case Control::Lane2:
        case Control::Lane3:
        case Control::Lane4:
        case Control::Lane5:
            laneCursor_ = static_cast<int>(control) - static_cast<int>(Control::Lane1);
            break;
        case Control::Confirm:
            Play();
            break;
        case Control::Up:
        case Control::Down:
            // Taken all the same: the menus' focus must not wander over the match's buttons.
            break;
    }
}

void HR_DeviceCardPlay::PickSlot(int fromLeft) {
    std::array<HR_SlotScript*, 8> slots{};
    const std::size_t count = SlotsFromLeft(slots);
    if (fromLeft >= 0 && static_cast<std::size_t>(fromLeft) < count) {
        // As a tap: an empty slot does nothing, the picked card again puts it back, a card too dear
        // clears the pick.
        input_->SlotCardOnTap(slots[static_cast<std::size_t>(fromLeft)]->GetNode());
    }
}

void HR_DeviceCardPlay::StepSlot(int step) {
    std::array<HR_SlotScript*, 8> slots{};
    const auto count = static_cast<int>(SlotsFromLeft(slots));
    if (count == 0) {
        return;
    }
    // Only the filled part is searched, so a null selectedCrad cannot match the empty tail of the
    // array.
    const auto* picked = std::find(slots.begin(), slots.begin() + count, side_->selectedCrad);
    // With nothing picked the search starts just outside the hand, so the first step lands on an
    // end: 0 going right, 3 of four going left.
    int at =
        picked != slots.begin() + count ? static_cast<int>(picked - slots.begin()) : (step > 0 ? -1 : count);
    // The next card that can be played now; a shoulder never lands on an empty or unpaid slot.
    for (int i = 0; i < count; ++i) {
        // The second modulo is needed because % keeps the sign in C++: from 0 with step -1 and
        // four slots, -1 becomes 3.
        at = ((at + step) % count + count) % count;
        HR_SlotScript* slot = slots[static_cast<std::size_t>(at)];
        // Having gone all the way round to the picked card means no other can be played; tapping
        // it again would put it back.
        if (slot == side_->selectedCrad) {
            return;
        }
        if (input_->CanPlay(*slot)) {
            input_->SlotCardOnTap(slot->GetNode());
            return;
        }
    }
}

void HR_DeviceCardPlay::MoveLane(int step) {
    laneCursor_ = std::clamp(laneCursor_ + step, 0, kLanes - 1);
}

void HR_DeviceCardPlay::Play() {
    if (side_->selectedCrad == nullptr) {
        return;
    }
    std::array<Platform::Node*, kLanes> lanes{};
    const std::size_t count = LanesFromLeft(lanes);
    const auto at = static_cast<std::size_t>(laneCursor_);
    // Update tested only the middle lane, so the chosen one is tested for itself before the tap.
    if (at < count && Tappable(lanes[at])) {
        input_->LaneOnTap(lanes[at]);
    }
}

void HR_DeviceCardPlay::ShowCursor() {
    Platform::Node* light = nullptr;
    if (laneCursor_ >= 0) {
        std::array<Platform::Node*, kLanes> lanes{};
        const std::size_t count = LanesFromLeft(lanes);
        const HR_LaneScript* lane = static_cast<std::size_t>(laneCursor_) < count
                                        ? HR_PlayerScript::LaneOf(lanes[laneCursor_])
                                        : nullptr;
        // The cursor counts from the player's left while the highlights are stored by lane id,
        // starting at 1, so the position goes through the lane's own id.
        const int index = lane != nullptr ? lane->iLaneId - 1 : -1;
        if (index >= 0 && index < static_cast<int>(side_->listLaneHeightLight.size())) {
            light = side_->listLaneHeightLight[static_cast<std::size_t>(index)];
        }
    }
    const float opacity = side_->selectedCrad != nullptr ? 1.0f : kCursorOnlyOpacity;
    // Called on each frame the cursor shows, so nothing is touched unless the lane or the opacity
    // changed. Exact comparison works because litOpacity_ is only ever given the two constants.
    if (light == lit_ && (light == nullptr || litOpacity_ == opacity)) {
        return;
    }
    if (lit_ != nullptr && lit_ != light) {
        lit_->SetActive(false);
    }
    lit_ = light;
    litOpacity_ = opacity;
    if (light != nullptr) {
        light->SetActive(true);
        Platform::TweenAlpha::Begin(*light, 0.0f, opacity);
    }
}

void HR_DeviceCardPlay::HideCursor() {
    if (lit_ != nullptr) {
        lit_->SetActive(false);
        // Forgetting the light makes the next ShowCursor see a change and switch it on again.
        lit_ = nullptr;
    }
}

}  // namespace HornRush
