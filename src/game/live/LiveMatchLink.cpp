#include "game/live/LiveMatchLink.h"

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/shell/PlayerProfile.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <charconv>
#include <string_view>

namespace HornRush::Live {
namespace {

constexpr std::string_view kCardPrefix = "CDID_";

// n of "CDID_n", or 0.
int CardNumber(std::string_view card) {
    if (!card.starts_with(kCardPrefix)) {
        return 0;
    }
    card.remove_prefix(kCardPrefix.size());
    int n = 0;
    const auto [end, error] = std::from_chars(card.data(), card.data() + card.size(), n);
    return error == std::errc() && end == card.data() + card.size() ? n : 0;
}

bool Decided() {
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    return commands != nullptr && commands->DecidedTick().has_value();
}

}  // namespace

LiveMatchLink::LiveMatchLink(std::unique_ptr<Platform::Net::NatsConnection> connection,
                             std::unique_ptr<LiveRoom> room, MatchSide mine)
    : connection_(std::move(connection)), room_(std::move(room)), mine_(mine) {}

bool LiveMatchLink::Ready(std::int64_t /*tick*/) {
    if (ending_ != LiveEnding::None || room_->GetState() != LiveRoom::State::Playing) {
        // Nothing more to wait for; the next tick ends the match here.
        return true;
    }
    return room_->Ready();
}

void LiveMatchLink::CommandsFor(std::int64_t tick, MatchSide side, std::vector<MatchCommand>& out) {
    if (ending_ == LiveEnding::None) {
        Step(tick, side, out);
    }
    if ((ending_ == LiveEnding::Left || ending_ == LiveEnding::Desync) && !menuLoaded_ &&
        tick - endedAtTick_ >=
            static_cast<std::int64_t>(kNoticeSeconds * HR_MatchCommands::kTicksPerSecond)) {
        menuLoaded_ = true;
        Platform::World::Current().LoadScene("HR_MainMenu");
    }
}

void LiveMatchLink::Step(std::int64_t tick, MatchSide side, std::vector<MatchCommand>& out) {
    endedAtTick_ = tick;
    switch (room_->GetState()) {
        case LiveRoom::State::Playing:
            break;
        case LiveRoom::State::PeerLeft:
            End(LiveEnding::Forfeit);
            return;
        case LiveRoom::State::Abandoned:
            End(LiveEnding::Left);
            return;
        case LiveRoom::State::Desync:
            End(LiveEnding::Desync);
            return;
        case LiveRoom::State::Ended:
            End(LiveEnding::PlayedOut);
            return;
    }
    if (Decided()) {
        // Both machines see the outcome at the start of the same tick.
        room_->Finish();
        End(LiveEnding::PlayedOut);
        return;
    }
    if (!room_->Ready() || room_->NextTick() != tick - 1) {
        // Only a run loop that ignores the frame gate gets here: the match went on without the
        // other side's plays, so it cannot be the same match any more.
        Platform::Log::Error("Live: tick {} was stepped without the other side's plays", tick);
        End(LiveEnding::Desync);
        return;
    }
    const bool wantBlue = side == MatchSide::Blue;
    for (const auto& [blue, c] : room_->NextCommands()) {
        if (blue == wantBlue && side != mine_) {
            out.push_back(MatchCommand{.tick = tick,
                                       .side = side,
                                       .slot = c.slot,
                                       .card = std::string(kCardPrefix) + std::to_string(c.card),
                                       .lane = c.lane + 1});
        }
    }
    room_->Stepped(hashTick_ == tick ? hash_ : 0);
}

void LiveMatchLink::End(LiveEnding ending) {
    ending_ = ending;
    HR_MatchCommands* commands = HR_MatchCommands::Instance();
    HR_InGameManager* manager = HR_InGameManager::Instance();
    if (ending == LiveEnding::PlayedOut || commands == nullptr || manager == nullptr) {
        return;
    }
    // Decided by the network, not by the plays: a replay of it could not be checked.
    commands->DropRecording();
    switch (ending) {
        case LiveEnding::Forfeit:
            Platform::Log::Info("Live: the other player left; this one wins by forfeit");
            manager->GameOverScreen(mine_ == MatchSide::Red, false);
            break;
        case LiveEnding::Left:
            // Stored at once, as when the player leaves: the program may end before the menu opens.
            PlayerProfile::round_result = "abandoned";
            PlayerProfile::Setlast_round_result(PlayerProfile::round_result);
            manager->isGameOver = true;
            commands->ShowNotice("CONNECTION LOST", "THE MATCH IS OVER");
            break;
        case LiveEnding::Desync:
            manager->isGameOver = true;
            commands->ShowNotice("OUT OF STEP", "THE MATCH ENDS WITHOUT A RESULT");
            break;
        default:
            break;
    }
}

bool LiveMatchLink::Issued(const MatchCommand& command) {
    const int card = CardNumber(command.card);
    if (command.side != mine_ || card <= 0) {
        return false;
    }
    if (command.tick != room_->NextTick() + IssueLead()) {
        Platform::Log::WarnOnce("live-issue-tick",
                                "Live: a play was issued out of step with the room; refused");
        return false;
    }
    return room_->Play(command.slot, card, command.lane - 1);
}

void LiveMatchLink::StateHash(std::int64_t tick, std::uint64_t hash) {
    hashTick_ = tick;
    hash_ = hash;
}

void LiveMatchLink::Closed() {
    if (room_->GetState() != LiveRoom::State::Playing) {
        return;
    }
    if (Decided()) {
        room_->Finish();
        return;
    }
    // Gone before the end: the other player wins by forfeit, this one abandoned the match.
    room_->Leave();
    ending_ = LiveEnding::Left;
    PlayerProfile::round_result = "abandoned";
    PlayerProfile::Setlast_round_result(PlayerProfile::round_result);
}

}  // namespace HornRush::Live
