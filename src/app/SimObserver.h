#pragma once

#include <memory>
#include <vector>

#include "app/SimMatchResult.h"
#include "platform/scene/Ref.h"
#include "platform/scene/System.h"

class HR_BullScript;

namespace HornRush {
class Card;
class HR_LaneScript;
class HR_SlotScript;
}  // namespace HornRush

namespace HornRush::App {

// Counts, for the balance simulator, what each side does with each card in the match being played:
// a card is played when its hand slot empties (the placement's refill), and its bull scores when it
// leaves the field at the far end rather than behind its own start. It only watches the scene; the
// match plays exactly as it would without it.
class SimObserver : public Platform::System {
public:
    void Update(Platform::World& world, float dt) override;
    void EndFrame(Platform::World& world) override;
    void SceneUnloading(Platform::World& world, const std::string& oldScene) override;

    const SimCardCounts& Blue() const { return blue_; }
    const SimCardCounts& Red() const { return red_; }

private:
    struct WatchedSlot {
        HR_SlotScript* slot = nullptr;
        bool isBlue = false;
        bool shown = false;
    };
    struct WatchedBull {
        Platform::Ref<HR_BullScript> bull;
        std::shared_ptr<Card> card;
        bool isBlue = false;
        float startY = 0.0f;
        float endY = 0.0f;
        float lastY = 0.0f;
    };

    void Attach();
    void WatchSlots();
    void WatchLanes();
    SimCardCounts& Side(bool isBlue) { return isBlue ? blue_ : red_; }

    bool attached_ = false;
    bool finishing_ = false;  // the outcome was decided in this frame
    bool finished_ = false;
    std::vector<WatchedSlot> slots_;
    std::vector<HR_LaneScript*> lanes_;
    std::vector<std::size_t> bullsSeen_;  // per lane: entries of its bull list already watched
    std::vector<WatchedBull> bulls_;
    SimCardCounts blue_;
    SimCardCounts red_;
};

}  // namespace HornRush::App
