/*
 * Drives a match by numbered fixed ticks and turns each card play into a command due at a later
 * tick. Local plays enter through Issue(), a replay's or another machine's through a source per
 * side; both wait in pending_ until FixedUpdate() reaches their tick, sorts them and hands them to
 * Apply(). The same step watches for the outcome and hashes the state at intervals, so that a
 * replay can be checked against its file. NextMatch() must be filled before this component awakes,
 * since Awake() takes the setup and leaves an empty one behind. What was applied is saved as a
 * replay once the match has a result.
 */
#include "game/battle/HR_MatchCommands.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "game/battle/Card.h"
#include "game/battle/HR_CardPlayInput.h"
#include "game/battle/HR_ComputerOpponent.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/battle/MatchRandom.h"
#include "game/battle/MatchStateHash.h"
#include "game/battle/Replay.h"
#include "game/battle/ReplayLibrary.h"
#include "game/shell/PlayerProfile.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

// Counts across matches for as long as the program runs, as it lives outside the component;
// SaveReplay() stores it as the match number.
int matchesDecided = 0;

// Both sides' plays from a replay file, tick by tick.
class ReplaySource : public MatchCommandSource {
public:
    explicit ReplaySource(std::shared_ptr<const Replay> replay) : replay_(std::move(replay)) {}

    // Expects the commands sorted by tick and the ticks asked for in rising order. The cursor
    // passes only earlier ticks: with commands at 10, 10 and 25, tick 10 leaves it at the first
    // entry, and tick 11 moves it to the third.
    void CommandsFor(std::int64_t tick, MatchSide side, std::vector<MatchCommand>& out) override {
        std::size_t& next = next_[static_cast<std::size_t>(side)];
        const auto& commands = replay_->commands;
        while (next < commands.size() && commands[next].tick < tick) {
            ++next;
        }
        for (std::size_t i = next; i < commands.size() && commands[i].tick == tick; ++i) {
            if (commands[i].side == side) {
                out.push_back(commands[i]);
            }
        }
    }

private:
    std::shared_ptr<const Replay> replay_;
    // One cursor per side, because both sides share one source and each asks in its own turn.
    std::size_t next_[2] = {0, 0};
};

MatchSide SideOf(const HR_PlayerScript& side) {
    return side.isBlueTeam ? MatchSide::Blue : MatchSide::Red;
}

HR_PlayerScript* ScriptOf(HR_InGameManager& manager, MatchSide side) {
    return side == MatchSide::Blue ? manager.PlayerScript : manager.OpponentScript;
}

// A missing side, label or icon leaves its text at the default. Texts are cut to the length a
// replay allows.
Replay::Side LookOf(const HR_PlayerScript* side) {
    Replay::Side look;
    if (side == nullptr) {
        return look;
    }
    if (side->lbl_PlayerName != nullptr) {
        look.name = side->lbl_PlayerName->Text().substr(0, Replay::kMaxTextLength);
    }
    if (side->m_PlayerIcon != nullptr) {
        if (const auto* sprite = side->m_PlayerIcon->GetComponent<Platform::Sprite>()) {
            look.avatar = sprite->SpriteName().substr(0, Replay::kMaxTextLength);
        }
    }
    return look;
}

// The steady clock does not jump when the system time is changed, so a measured wait cannot shrink
// or run backwards.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Takes the health left to the opponent as a fraction: 0 gives three crowns, 0.3 two, 0.5 one and
// 0.7 none. The limits belong to the higher count.
int CrownsFor(float opponentHealthFraction) {
    if (opponentHealthFraction <= 0.0f) {
        return 3;
    }
    if (opponentHealthFraction <= 0.33f) {
        return 2;
    }
    return opponentHealthFraction <= 0.66f ? 1 : 0;
}

}  // namespace

HR_MatchCommands* HR_MatchCommands::Instance() {
    return _Instance.Get();
}

// One setup shared by the whole program, which is how a choice made before the match reaches the
// component that does not exist yet.
MatchSetup& HR_MatchCommands::NextMatch() {
    static MatchSetup next;
    return next;
}

int HR_MatchCommands::MatchesDecided() {
    return matchesDecided;
}

// Restores the mode flags from the recorded kind, the reverse of what SaveReplay() writes: "live"
// becomes round type "vs_live", while other kinds are used as they are. The replay is moved last,
// after its kind has been read.
void HR_MatchCommands::PrepareReplay(std::shared_ptr<const Replay> replay) {
    PlayerProfile::round_type = replay->kind == "live" ? "vs_live" : replay->kind;
    PlayerProfile::isAIMode = replay->kind == "vs_bot";
    // A live match is watched as it was played: presented, both sides human.
    PlayerProfile::isLiveMode = replay->kind == "live";
    // Starts from an empty setup so that no seed, source or sink from an earlier preparation slips
    // in.
    NextMatch() = MatchSetup{};
    NextMatch().replay = std::move(replay);
}

// True only after the outcome has been reached. The hash lists are compared whole, so a run that
// ended with fewer hashes than the file does not agree either.
bool HR_MatchCommands::ReplayAgreed() const {
    return IsReplay() && !disagreement_ && decidedTick_ && *decidedTick_ == setup_.replay->decidedTick &&
           hashes_ == setup_.replay->hashes && Result().SameAs(setup_.replay->result);
}

// A side with a source gets its plays from there alone, and Issue() turns local ones down.
bool HR_MatchCommands::PlayedElsewhere(const HR_PlayerScript& side) const {
    return setup_.sources[static_cast<std::size_t>(SideOf(side))] != nullptr;
}

void HR_MatchCommands::Awake() {
    _Instance = this;
    // Taking the setup empties the shared one, so the next match does not inherit it.
    setup_ = std::exchange(NextMatch(), MatchSetup{});
    // FixedUpdate() raises the tick before it applies anything. With a lead of 0, a play issued at
    // tick 40 would be due at 40, but the next step is 41 and would refuse it as late.
    if (setup_.issueLead < 1) {
        setup_.issueLead = 1;
    }
    if (const auto& replay = setup_.replay) {
        auto source = std::make_shared<ReplaySource>(replay);
        setup_.sources = {source, source};
        setup_.seed = replay->seed;
        // A replay runs with the card values it was recorded with, as well as its seed; other
        // values would lead to another course of the match.
        Card::UseSessionStats(replay->cardEdits);
    } else {
        Card::UseSessionStats(std::nullopt);
        // Kept from the start of the match for SaveReplay() to write into the file.
        cardEdits_ = Card::StatEditsInForce();
    }
    seed_ = setup_.seed ? *setup_.seed : Platform::Random::Global().NextU64();
    MatchRandom::Begin(seed_);
    recordable_ = !IsReplay() && !PlayerProfile::isTutorailMode();
    // Only a match fed by outside sources can have to wait for plays; a replay has its commands at
    // hand and runs without the gate.
    if (!IsReplay() && (setup_.sources[0] || setup_.sources[1])) {
        GetWorld().SetFrameGate(this);
        gateSet_ = true;
    }
    if (m_WaitingBanner != nullptr) {
        m_WaitingBanner->SetActive(false);
    }
}

// Decides whether the next tick may run: each source present must be ready for tick_ + 1. While
// one is not, the simulation stands still.
bool HR_MatchCommands::MayStep() {
    bool ready = true;
    for (const auto& source : setup_.sources) {
        if (source && !source->Ready(tick_ + 1)) {
            ready = false;
        }
    }
    const double now = SteadySeconds();
    if (ready) {
        // A negative value means that no wait is going on; the first frame that is not ready
        // stores the time, and later ones leave it alone.
        waitingSince_ = -1.0;
    } else if (waitingSince_ < 0.0) {
        waitingSince_ = now;
    }
    // The waiting banner appears only after a wait of kWaitingShownAfterSeconds, so short delays
    // do not make it flicker. Once a notice is up, the banner belongs to it and is no longer
    // switched here.
    if (m_WaitingBanner != nullptr && !noticeShown_) {
        const bool show = !ready && now - waitingSince_ >= kWaitingShownAfterSeconds;
        if (m_WaitingBanner->ActiveSelf() != show) {
            m_WaitingBanner->SetActive(show);
        }
    }
    return ready;
}

void HR_MatchCommands::WhileHeld() {
    // The controller reads the back key in its Update, which a held frame does not run.
    if (Platform::Input::Instance().BackKeyDown()) {
        if (HR_InGameManager* manager = HR_InGameManager::Instance()) {
            manager->BackKeyPressed();
        }
    }
}

// Uses the same banner as the waiting message; the flag keeps MayStep() from hiding it again.
void HR_MatchCommands::ShowNotice(const std::string& title, const std::string& line) {
    noticeShown_ = true;
    Platform::Log::Info("Match notice shown: {} / {}", title, line);
    if (lbl_Waiting != nullptr) {
        lbl_Waiting->SetText(title);
    }
    if (lbl_WaitingWho != nullptr) {
        lbl_WaitingWho->SetText(line);
    }
    if (m_WaitingBanner != nullptr) {
        m_WaitingBanner->SetActive(true);
    }
}

void HR_MatchCommands::OnDestroy() {
    // The gate, like _Instance below, is cleared only if it still points here, so a newer
    // component that has taken over keeps its own.
    if (gateSet_ && GetWorld().GetFrameGate() == this) {
        GetWorld().SetFrameGate(nullptr);
    }
    for (const auto& sink : setup_.sinks) {
        sink->Closed();
    }
    // Left after the outcome was decided but before the result came up: the match is kept.
    if (recordable_ && !saved_ && decidedTick_) {
        SaveReplay();
    }
    if (IsReplay()) {
        Card::UseSessionStats(std::nullopt);
    }
    if (_Instance.Get() == this) {
        _Instance.Reset();
    }
}

// Queues the play and does not carry it out: issued at tick 100 with a lead of 5, it lands at 105.
// False means that nothing was queued, because the side is played elsewhere, the slot is empty or
// a sink turned the play down.
bool HR_MatchCommands::Issue(HR_PlayerScript& side, const HR_SlotScript& slot, const HR_LaneScript& lane) {
    if (PlayedElsewhere(side) || !slot.card) {
        return false;
    }
    MatchCommand command;
    command.tick = tick_ + setup_.issueLead;
    command.side = SideOf(side);
    const auto& slots = side.listSlots;
    // The slot is found by address. One that is not in the list gets the list's size as its index,
    // which Apply() rejects as out of range.
    command.slot = static_cast<std::int32_t>(std::find(slots.begin(), slots.end(), &slot) - slots.begin());
    command.card = slot.card->CardId().value_or("");
    command.lane = lane.iLaneId;
    for (const auto& sink : setup_.sinks) {
        if (!sink->Issued(command)) {
            return false;
        }
    }
    pending_.push_back(command);
    return true;
}

void HR_MatchCommands::FixedUpdate(float /*dt*/) {
    HR_InGameManager* manager = HR_InGameManager::Instance();
    // Counted even without a manager, so the tick number matches the fixed steps run.
    ++tick_;
    if (manager == nullptr) {
        return;
    }
    // The order matters: the outcome comes first, so the deciding tick is not hashed any more and
    // the replay check sees a decision made in this very tick. The hash comes before the plays and
    // so covers those of earlier ticks only.
    WatchOutcome(*manager);
    if (!decidedTick_ && tick_ % kTicksPerSecond == 0) {
        TakeHash(*manager);
    }
    CheckReplayEnd();

    for (std::size_t s = 0; s < setup_.sources.size(); ++s) {
        if (const auto& source = setup_.sources[s]) {
            pulled_.clear();
            source->CommandsFor(tick_, static_cast<MatchSide>(s), pulled_);
            for (MatchCommand& c : pulled_) {
                // Whatever side the source wrote, its plays count for the side it was asked about.
                c.side = static_cast<MatchSide>(s);
                pending_.push_back(std::move(c));
            }
        }
    }
    if (decidedTick_) {
        // The outcome stands; a play landing now could reach one machine of a live match and not
        // the other, so none is applied or recorded.
        pending_.clear();
        return;
    }
    if (pending_.empty()) {
        return;
    }
    // Blue's before red's, each side's in the order they came; later ticks wait.
    std::stable_sort(pending_.begin(), pending_.end(), [](const MatchCommand& a, const MatchCommand& b) {
        return a.tick < b.tick || (a.tick == b.tick && a.side < b.side);
    });
    // Counts refused plays as well as applied ones, so the erase below removes both.
    std::size_t done = 0;
    for (; done < pending_.size() && pending_[done].tick <= tick_; ++done) {
        if (pending_[done].tick < tick_) {
            Platform::Log::Warn("A card play for tick {} came at tick {}; refused", pending_[done].tick,
                                tick_);
            continue;
        }
        Apply(pending_[done]);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void HR_MatchCommands::Update(float /*dt*/) {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    // Waits for the manager's result so that the file carries the final verdict; saved_ limits
    // this to one save.
    if (recordable_ && !saved_ && manager != nullptr && manager->hasResult) {
        SaveReplay();
    }
}

void HR_MatchCommands::WatchOutcome(HR_InGameManager& manager) {
    const HR_PlayerScript* blue = manager.PlayerScript;
    const HR_PlayerScript* red = manager.OpponentScript;
    if (blue == nullptr || red == nullptr) {
        return;
    }
    // The first tick at which blue's isUpdateUI is set counts as the start, from which Result()
    // measures the game's length.
    if (!startTick_ && blue->isUpdateUI) {
        startTick_ = tick_;
    }
    // A side fell, or the clock's last tick has compared the health.
    if (!decidedTick_ && (manager.isGameOver || manager.iTimerValues < -1)) {
        decidedTick_ = tick_;
        // The healths are copied at this tick, so later changes do not alter the recorded outcome.
        blueHealthAtDecision_ = blue->fCurrentHeath;
        redHealthAtDecision_ = red->fCurrentHeath;
        ++matchesDecided;
    }
}

// The hash is compared with the file's at the same position. If the file has 60 hashes, a 61st
// counts as a difference too. Only the first tick that differs is kept.
void HR_MatchCommands::TakeHash(HR_InGameManager& manager) {
    const std::uint64_t hash = MatchStateHash::Of(manager);
    const std::size_t index = hashes_.size();
    hashes_.push_back(hash);
    for (const auto& sink : setup_.sinks) {
        sink->StateHash(tick_, hash);
    }
    if (IsReplay() && !disagreement_) {
        const auto& expected = setup_.replay->hashes;
        if (index >= expected.size() || expected[index] != hash) {
            disagreement_ = tick_;
            Platform::Log::Warn("Replay: the state at tick {} differs from the file's", tick_);
        }
    }
}

void HR_MatchCommands::CheckReplayEnd() {
    if (!IsReplay() || disagreement_) {
        return;
    }
    // With 3000 in the file, a decision at 2990 disagrees at once, while a match still open
    // disagrees at 3001, since tick 3000 itself may yet bring the decision.
    const std::int64_t expected = setup_.replay->decidedTick;
    // Decided at another tick than the file says, or not decided when the file was.
    if ((decidedTick_ && *decidedTick_ != expected) || (!decidedTick_ && tick_ > expected)) {
        disagreement_ = tick_;
        Platform::Log::Warn("Replay: the outcome came at another time than the file's (tick {})", tick_);
    }
}

void HR_MatchCommands::Apply(const MatchCommand& command) {
    // Recorded and passed on before the checks below, so a play that has no effect is in the
    // record too and meets the same checks in a replay.
    applied_.push_back(command);
    for (const auto& sink : setup_.sinks) {
        sink->Applied(command);
    }
    HR_InGameManager* manager = HR_InGameManager::Instance();
    HR_PlayerScript* side = manager != nullptr ? ScriptOf(*manager, command.side) : nullptr;
    if (side == nullptr || command.slot < 0 ||
        static_cast<std::size_t>(command.slot) >= side->listSlots.size()) {
        return;
    }
    HR_SlotScript* slot = side->listSlots[static_cast<std::size_t>(command.slot)];
    // The slot must still hold the card the play named: a stale or forged play does nothing.
    if (slot == nullptr || !slot->card || slot->card->CardId().value_or("") != command.card) {
        return;
    }
    Platform::Node* target = nullptr;
    for (Platform::Node* t : side->listLanes) {
        // Commands name a lane by its id, as a pointer would mean nothing in a file or on another
        // machine.
        const HR_LaneScript* lane = side->LaneOfTarget(t);
        if (lane != nullptr && lane->iLaneId == command.lane) {
            target = t;
            break;
        }
    }
    HR_CardPlayInput& input = HR_CardPlayInput::For(*side);
    // Asked now and not only when the play was issued, because the side's state can change during
    // the lead.
    if (target == nullptr || !input.CanPlay(*slot)) {
        return;
    }
    // The computer turns away from a jammed start place as it places, testing each lane as it goes.
    if (side->isAI && !slot->card->IsPowerCard()) {
        // The recorded command keeps the lane first asked for, so a replay works out the detour
        // again.
        target = HR_ComputerOpponent::FreeTargetFrom(*side, target);
    }
    if (HR_LaneScript* lane = side->LaneOfTarget(target)) {
        input.PlayOnLane(*slot, *lane);
    }
}

void HR_MatchCommands::SaveReplay() {
    // Set before anything can return early, so there is one attempt per match.
    saved_ = true;
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr || manager->PlayerScript == nullptr || manager->OpponentScript == nullptr ||
        !decidedTick_) {
        return;
    }
    Replay replay;
    replay.program = Replay::ProgramVersion();
    replay.seed = seed_;
    // Live mode goes first, and a round that is neither live nor "vs_player" is filed as "vs_bot".
    replay.kind = PlayerProfile::isLiveMode                  ? "live"
                  : PlayerProfile::round_type == "vs_player" ? "vs_player"
                                                             : "vs_bot";
    replay.match = matchesDecided;
    replay.blue = LookOf(manager->PlayerScript);
    replay.red = LookOf(manager->OpponentScript);
    replay.cardEdits = cardEdits_;
    replay.commands = applied_;
    replay.hashes = hashes_;
    replay.decidedTick = *decidedTick_;
    replay.result = Result();
    if (const auto file = ReplayLibrary::Save(replay)) {
        savedReplay_ = file->string();
    }
}

// Told from blue's point of view. Before the decision it is the default result. Until the manager
// has a result of its own, the healths kept at the decision settle it, equal ones being a tie.
Replay::Result HR_MatchCommands::Result() const {
    Replay::Result result;
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr || manager->PlayerScript == nullptr || manager->OpponentScript == nullptr ||
        !decidedTick_) {
        return result;
    }
    if (manager->hasResult) {
        result.result = manager->resultDraw ? "tie" : (manager->resultBlueLose ? "lost" : "won");
    } else {
        const float blue = blueHealthAtDecision_;
        const float red = redHealthAtDecision_;
        result.result = blue > red ? "won" : (blue < red ? "lost" : "tie");
    }
    result.blueHealth = blueHealthAtDecision_;
    result.redHealth = redHealthAtDecision_;
    // A side earns crowns by the damage done to the other, so each count reads the opposite
    // player's health.
    result.blueCrowns = CrownsFor(manager->OpponentScript->HealthValue());
    result.redCrowns = CrownsFor(manager->PlayerScript->HealthValue());
    // Without a recorded start the length comes out as 0. At 50 ticks a second, for example, a
    // start at 150 and a decision at 3150 would make 60 seconds.
    const std::int64_t start = startTick_.value_or(*decidedTick_);
    result.gameSeconds = static_cast<double>(*decidedTick_ - start) / static_cast<double>(kTicksPerSecond);
    return result;
}

}  // namespace HornRush
