/*
 * Holds at most one live match for the process, in a shared pointer local to Current(), and turns
 * a finished pairing into the setup of the next match scene. Begin first ends what was held, opens
 * the room, wraps connection and room in one link and writes that link into the pending
 * MatchSetup. Setup and session then share the link, which is how End recognises a setup that
 * still belongs to it. No lock guards this state, so Begin, Link and End must not run at the same
 * time.
 */
#include "game/live/LiveSession.h"

#include "game/battle/CardManager.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/live/LiveSettings.h"
#include "game/shell/PlayerProfile.h"
#include "platform/log/Log.h"

namespace HornRush::Live {
namespace {

std::shared_ptr<LiveMatchLink>& Current() {
    static std::shared_ptr<LiveMatchLink> current;
    return current;
}

constexpr int kOpenAttempts = 2;

std::string AvatarImage(int avatar) {
    return "UserIcon_" + std::to_string(avatar);
}

}  // namespace

bool LiveSession::Begin(std::unique_ptr<Platform::Net::NatsConnection> connection,
                        Platform::Crypto::Ed25519Key key, const PairingReply& pairing) {
    // Runs before the checks, so a Begin that returns false has still ended the earlier session.
    End();
    if (!connection || pairing.kind != PairingKind::Paired) {
        return false;
    }
    RoomRules rules;
    if (const auto cards = CardManager::AllCards()) {
        rules.cards = static_cast<int>(cards->size());
    }
    // The room gets the connection object itself. Moving the unique_ptr into the link later does
    // not move that object, so the room keeps working on the same one.
    auto room = std::make_unique<LiveRoom>(
        *connection, std::move(key),
        LivePairing{.room = pairing.room, .blue = pairing.blue, .seed = pairing.seed, .peer = pairing.other},
        rules);
    // A busy server (a cluster electing its stream's leader) may miss one answer; the other
    // player waits ten seconds for this one, so there is time for a second try.
    bool opened = false;
    for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt) {
        opened = room->Open();
        if (!opened) {
            Platform::Log::Warn("Live: room {} did not open on the server (try {})", pairing.room,
                                attempt + 1);
        }
    }
    if (!opened) {
        Platform::Log::Error("Live: room {} could not be opened on the server", pairing.room);
        return false;
    }
    const MatchSide mine = pairing.blue ? MatchSide::Blue : MatchSide::Red;
    const MatchSide theirs = pairing.blue ? MatchSide::Red : MatchSide::Blue;
    auto link = std::make_shared<LiveMatchLink>(std::move(connection), std::move(room), mine);

    MatchSetup& setup = HR_MatchCommands::NextMatch();
    // Starts from defaults, so no source, sink or face of an earlier setup is carried over.
    setup = MatchSetup{};
    setup.seed = static_cast<std::uint64_t>(pairing.seed);
    // The link sits at the opponent's index: with pairing.blue true, mine is Blue and the link
    // becomes the source for Red.
    setup.sources[static_cast<std::size_t>(theirs)] = link;
    setup.sinks.push_back(link);
    setup.issueLead = LiveMatchLink::IssueLead();
    setup.bottom = mine;
    setup.faces[static_cast<std::size_t>(mine)] =
        MatchSetup::Face{PlayerProfile::PlayerName(), PlayerProfile::AvatarImageName()};
    setup.faces[static_cast<std::size_t>(theirs)] =
        MatchSetup::Face{pairing.other.name, AvatarImage(pairing.other.avatar)};
    setup.connectedRegion = LiveSettings::Region();

    PlayerProfile::isAIMode = false;
    PlayerProfile::isLiveMode = true;
    PlayerProfile::round_type = kRoundType;
    PlayerProfile::round_start_type = "new";
    PlayerProfile::OppPlayerName = pairing.other.name;
    PlayerProfile::OppAvatarImageName = AvatarImage(pairing.other.avatar);
    Current() = std::move(link);
    return true;
}

// The pointer is borrowed; End or the next Begin may destroy the link behind it.
LiveMatchLink* LiveSession::Link() {
    return Current().get();
}

void LiveSession::End() {
    auto& current = Current();
    if (!current) {
        return;
    }
    if (current->Room().GetState() == LiveRoom::State::Playing) {
        // Paired but never played out: the other player is told at once.
        current->Room().Leave();
    }
    // A match scene not yet loaded must not start on a room given up.
    MatchSetup& next = HR_MatchCommands::NextMatch();
    for (const auto& source : next.sources) {
        // Only a setup that holds this very link is cleared. The loop must stop right after,
        // because it is walking the setup just replaced.
        if (source == current) {
            next = MatchSetup{};
            break;
        }
    }
    // Gives up the session's share only; any other holder keeps the link alive.
    current.reset();
}

}  // namespace HornRush::Live
