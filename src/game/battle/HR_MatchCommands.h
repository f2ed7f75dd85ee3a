#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/MatchCommand.h"
#include "game/battle/MatchSetup.h"
#include "game/battle/Replay.h"
#include "platform/scene/Component.h"
#include "platform/scene/FrameGate.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Label;
}

namespace HornRush {

class HR_InGameManager;
class HR_LaneScript;
class HR_PlayerScript;
class HR_SlotScript;

// The match's door for card plays, one per match scene (on the controller's node).
//
// The match advances in ticks of exactly 1/60 s of game time, counted from the scene's load
// (tick 1 is its first fixed step; a paused match takes no ticks). Every card play is a
// MatchCommand {tick, side, slot, card, lane}:
//   - a play made on this device (a tap or drop, the computer opponent, a built-in player) is
//     handed to Issue() by the side's card play input and stamped with the tick `issueLead` ticks
//     after the current one;
//   - a side with a MatchCommandSource (a replay, a remote player) is asked at the start of every
//     tick for that tick's commands; its plays on this device are off;
//   - at the start of each tick the tick's commands are applied, blue's before red's, each through
//     the side's own play operation (HR_CardPlayInput::PlayOnLane), so mana, the start place and
//     the tutorial's locks bind every source alike. A command the rules refuse still counts: the
//     start-place test it made has its feedback.
// Every MatchCommandSink of the setup hears each command issued here and each command applied, and
// the state hash (MatchStateHash) at the start of every 60th tick until the outcome is decided.
// A match outside the tutorial is saved as a replay when its result is shown (or when the scene
// is left after the outcome was decided).
// A source that is not Ready() for the next tick holds the world's frames (the match's clock
// stands still for both players of a lockstep match); held longer than a moment, the waiting
// banner says so.
class HR_MatchCommands : public Platform::Component, public Platform::FrameGate {
public:
    static constexpr std::int64_t kTicksPerSecond = 60;
    // A hold shorter than this is a hiccup nobody needs to be told about.
    static constexpr double kWaitingShownAfterSeconds = 0.5;

    // Shown while the match waits for a source (a player on another machine).
    Platform::Node* m_WaitingBanner = nullptr;
    Platform::Label* lbl_Waiting = nullptr;
    Platform::Label* lbl_WaitingWho = nullptr;

    // The current match's, or nullptr outside the match scene.
    static HR_MatchCommands* Instance();
    // The setup the next match scene takes (and clears).
    static MatchSetup& NextMatch();
    // Matches decided in this process so far (the headless run's match numbers).
    static int MatchesDecided();
    // The next match scene plays the replay: its kind becomes the round state (a replay is a match
    // past the tutorial), and NextMatch() carries it.
    static void PrepareReplay(std::shared_ptr<const Replay> replay);

    std::int64_t Tick() const { return tick_; }
    std::uint64_t Seed() const { return seed_; }
    const MatchSetup& Setup() const { return setup_; }
    bool IsReplay() const { return setup_.replay != nullptr; }
    // Whether the side's plays come from a source instead of this device.
    bool PlayedElsewhere(const HR_PlayerScript& side) const;
    // The match ended by something outside its commands (a forfeit, a broken link): its replay
    // could not be checked, so none is kept.
    void DropRecording() { recordable_ = false; }
    // Whether the world's frames are held for a source right now.
    bool Waiting() const { return waitingSince_ >= 0.0; }
    // The waiting banner with these two lines, kept up for the rest of the match (a match that
    // ended without a result says why).
    void ShowNotice(const std::string& title, const std::string& line);

    // The frame gate: every source holds the next tick's commands.
    bool MayStep() override;
    // While held the match's own parts wait, but the player is answered: taps reach the pause
    // button, the pause screen and the leave prompt, and the back key works as during play.
    void WhileHeld() override;

    // A play made on this device: the slot's card onto the lane. False when the side is played
    // elsewhere (nothing is issued then).
    bool Issue(HR_PlayerScript& side, const HR_SlotScript& slot, const HR_LaneScript& lane);

    // Every command that reached its tick, in the order applied; and the state hashes so far (the
    // i-th taken at the start of tick 60 * (i + 1)).
    const std::vector<MatchCommand>& Applied() const { return applied_; }
    const std::vector<std::uint64_t>& Hashes() const { return hashes_; }

    // The tick at whose start the outcome was first seen decided, and the match start (the tick
    // mana began to fill); nullopt until then.
    std::optional<std::int64_t> DecidedTick() const { return decidedTick_; }
    std::optional<std::int64_t> StartTick() const { return startTick_; }
    float BlueHealthAtDecision() const { return blueHealthAtDecision_; }
    float RedHealthAtDecision() const { return redHealthAtDecision_; }

    // Blue's outcome as the match line reports it (empty until decided).
    Replay::Result Result() const;

    // Replays: the first tick whose state hash (or the outcome's time) disagreed with the file's;
    // and whether the whole file was played and agreed, hashes, decision and result.
    std::optional<std::int64_t> Disagreement() const { return disagreement_; }
    bool ReplayAgreed() const;
    // The replay file this match was saved to, once saved.
    const std::optional<std::string>& SavedReplay() const { return savedReplay_; }

protected:
    void Awake() override;
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void WatchOutcome(HR_InGameManager& manager);
    void TakeHash(HR_InGameManager& manager);
    void Apply(const MatchCommand& command);
    void SaveReplay();
    void CheckReplayEnd();

    static inline Platform::Ref<HR_MatchCommands> _Instance;

    MatchSetup setup_;
    std::uint64_t seed_ = 0;
    std::int64_t tick_ = 0;
    std::vector<MatchCommand> pending_;
    std::vector<MatchCommand> pulled_;
    std::vector<MatchCommand> applied_;
    std::vector<std::uint64_t> hashes_;
    std::optional<std::int64_t> startTick_;
    std::optional<std::int64_t> decidedTick_;
    float blueHealthAtDecision_ = 0.0f;
    float redHealthAtDecision_ = 0.0f;
    std::optional<std::int64_t> disagreement_;
    bool recordable_ = false;
    bool saved_ = false;
    std::optional<std::string> savedReplay_;
    // Steady-clock seconds when the current hold began; negative while not held.
    double waitingSince_ = -1.0;
    bool noticeShown_ = false;
    bool gateSet_ = false;
    // The card-stat edits in force when the match began (store key -> value).
    std::map<std::string, double> cardEdits_;
};

}  // namespace HornRush
