#include "app/SimObserver.h"

#include <cmath>

#include "game/battle/HR_BullScript.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "platform/scene/Node.h"

namespace HornRush::App {

namespace {

std::string IdOf(const Card& card) {
    return card.CardId().value_or("");
}

}  // namespace

void SimObserver::SceneUnloading(Platform::World& /*world*/, const std::string& /*oldScene*/) {
    // Every bull and slot goes with the scene; a later match scene is watched afresh, with the
    // counts of this one kept until then.
    attached_ = false;
    finishing_ = false;
    finished_ = false;
    slots_.clear();
    lanes_.clear();
    bullsSeen_.clear();
    bulls_.clear();
}

void SimObserver::Attach() {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr || manager->PlayerScript == nullptr || manager->OpponentScript == nullptr) {
        return;
    }
    blue_.clear();
    red_.clear();
    for (const HR_PlayerScript* side : {manager->PlayerScript, manager->OpponentScript}) {
        for (HR_SlotScript* slot : side->listSlots) {
            if (slot != nullptr) {
                slots_.push_back({slot, side->isBlueTeam, false});
            }
        }
    }
    // Both sides' touch targets lie in the same five lanes; blue's name them in lane order.
    for (Platform::Node* target : manager->PlayerScript->listLanes) {
        if (HR_LaneScript* lane = HR_PlayerScript::LaneOf(target)) {
            lanes_.push_back(lane);
        }
    }
    bullsSeen_.assign(lanes_.size(), 0);
    attached_ = true;
}

void SimObserver::WatchSlots() {
    for (WatchedSlot& watched : slots_) {
        const Platform::Node* face = watched.slot->m_Card;
        const bool shown = face != nullptr && face->ActiveSelf();
        // A placement empties the slot at once and refills it a second or more later.
        if (watched.shown && !shown && watched.slot->card) {
            Side(watched.isBlue)[IdOf(*watched.slot->card)].plays += 1;
        }
        watched.shown = shown;
    }
}

void SimObserver::WatchLanes() {
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const auto& list = lanes_[i]->listOfBullInLane;
        for (std::size_t k = bullsSeen_[i]; k < list.size(); ++k) {
            HR_BullScript* bull = list[k].Get();
            if (bull != nullptr && bull->card) {
                bulls_.push_back({list[k], bull->card, bull->isBlueTeam, bull->v3StartPos.y, bull->v3EndPos.y,
                                  bull->LaneY()});
            }
        }
        bullsSeen_[i] = list.size();
    }
    for (WatchedBull& watched : bulls_) {
        if (const HR_BullScript* bull = watched.bull.Get()) {
            watched.lastY = bull->LaneY();
        }
    }
}

void SimObserver::Update(Platform::World& /*world*/, float /*dt*/) {
    if (!attached_) {
        Attach();
        if (!attached_) {
            return;
        }
    }
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (finished_ || manager == nullptr) {
        return;
    }
    if (manager->isGameOver) {
        // Nothing is played once the outcome stands; a bull that scored the knock-out in this very
        // frame still counts at its end.
        finishing_ = true;
        return;
    }
    WatchSlots();
    WatchLanes();
}

void SimObserver::EndFrame(Platform::World& /*world*/) {
    // Bulls are destroyed at the end of the frame in which they leave the field. Where they were
    // last seen tells which way they left: the far end scores the card's damage, the own start
    // (pushed back) scores nothing.
    if (finished_) {
        return;
    }
    std::erase_if(bulls_, [this](const WatchedBull& watched) {
        if (watched.bull.Get() != nullptr) {
            return false;
        }
        if (std::abs(watched.lastY - watched.endY) < std::abs(watched.lastY - watched.startY)) {
            Side(watched.isBlue)[IdOf(*watched.card)].damage += watched.card->Damage();
        }
        return true;
    });
    // The bulls still on the field at the end score nothing more, whatever the end sequence does
    // with them.
    if (finishing_) {
        finished_ = true;
        bulls_.clear();
    }
}

}  // namespace HornRush::App
