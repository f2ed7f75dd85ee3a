#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include "game/battle/CardManager.h"
#include "game/battle/HR_BullScript.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/battle/InGameScene.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/SplashScene.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Node.h"
#include "support/Harness.h"

namespace Scenario {

// How the main menu's buttons leave the round state before they load the match.
enum class Mode { VsBot, VsPlayer };

// The match scene loaded through the harness with the profile's round state set as the menu would
// set it (tutorial finished), plus shortcuts to its parts.
class Match {
public:
    explicit Match(Mode mode = Mode::VsBot, std::uint64_t seed = 1);

    TestSupport::Harness& H() { return *harness_; }
    HornRush::HR_InGameManager& Manager() const;
    HornRush::HR_PlayerScript& Blue() const { return *Manager().PlayerScript; }
    HornRush::HR_PlayerScript& Red() const { return *Manager().OpponentScript; }
    // Lane 1 to 5.
    HornRush::HR_LaneScript& Lane(int id) const;

    // Frames until the count-down is over and the sides fill mana (false when it never happens).
    bool UntilPlaying();
    // Gives the side enough filling time for any card.
    static void FillMana(HornRush::HR_PlayerScript& side);
    // Puts the card into the side's first hand slot and plays it on the lane as a placement does.
    static void Play(HornRush::HR_PlayerScript& side, const std::string& cardId,
                     HornRush::HR_LaneScript& lane);
    // Spawns a bull straight into the lane (no mana, no hand).
    static HR_BullScript* Spawn(HornRush::HR_LaneScript& lane, const std::string& cardId, bool blue);

    // Writes what a player would see now to <dir>/<name>.png when HR_SCENARIO_PNG_DIR names a folder.
    void Snapshot(const std::string& name) const;

private:
    std::unique_ptr<TestSupport::Harness> harness_;
};

// ---- implementation ----------------------------------------------------------------------------

using HornRush::PlayerProfile;

inline Match::Match(Mode mode, std::uint64_t seed) : harness_(std::make_unique<TestSupport::Harness>(seed)) {
    HornRush::InGameScene::Register();
    HornRush::SplashScene::Register();
    // The round state the main menu leaves behind (the tutorial has been played).
    PlayerProfile::SetisTutorailMode(false);
    PlayerProfile::SetiTutorailIndex(2);
    PlayerProfile::isLiveMode = false;
    PlayerProfile::isAIMode = mode == Mode::VsBot;
    PlayerProfile::round_type = mode == Mode::VsBot ? "vs_bot" : "vs_player";
    PlayerProfile::round_start_type = "new";
    if (!harness_->Load(HornRush::InGameScene::kName)) {
        throw std::runtime_error("HR_InGame is not registered");
    }
}

inline HornRush::HR_InGameManager& Match::Manager() const {
    HornRush::HR_InGameManager* manager = HornRush::HR_InGameManager::Instance();
    if (manager == nullptr) {
        throw std::runtime_error("no match controller");
    }
    return *manager;
}

inline HornRush::HR_LaneScript& Match::Lane(int id) const {
    return *harness_->Get<HornRush::HR_LaneScript>("Lane_" + std::to_string(id));
}

inline bool Match::UntilPlaying() {
    return harness_->Until([this] { return Blue().isUpdateUI && Red().isUpdateUI; }, 10.0);
}

inline void Match::FillMana(HornRush::HR_PlayerScript& side) {
    side.fCurrentFillMana = side.fTimeToFillFullMana;
    side.fManaFillStopeBy = 0.0f;
}

inline void Match::Play(HornRush::HR_PlayerScript& side, const std::string& cardId,
                        HornRush::HR_LaneScript& lane) {
    HornRush::HR_SlotScript* slot = side.listSlots.front();
    slot->SetSlot(HornRush::CardManager::GetCardById(cardId));
    side.PlaceCardOnLane(slot, &lane);
}

inline HR_BullScript* Match::Spawn(HornRush::HR_LaneScript& lane, const std::string& cardId, bool blue) {
    lane.AddBullInLane(HornRush::CardManager::GetCardById(cardId), blue);
    return lane.listOfBullInLane.empty() ? nullptr : lane.listOfBullInLane.back().Get();
}

inline void Match::Snapshot(const std::string& name) const {
    const char* dir = std::getenv("HR_SCENARIO_PNG_DIR");
    if (dir == nullptr || *dir == '\0') {
        return;
    }
    std::filesystem::create_directories(dir);
    Platform::Screenshot::RenderWorld(harness_->World(), std::filesystem::path(dir) / (name + ".png"));
}

}  // namespace Scenario
