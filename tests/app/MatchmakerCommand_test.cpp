/*
 * Runs the game program's matchmaker command in child processes and judges it from outside, by
 * exit code, printed text and the replies that seekers receive. The pairing test gives each seeker
 * its own connection to a nats-server started for the test, and one thread polls them all until
 * twenty pairings have come in or time runs out. The replies are then grouped by room, so that the
 * two halves of a pair can be compared.
 */
#include "game/live/LiveSeeker.h"
#include "game/live/LiveText.h"
#include "platform/crypto/Ed25519Key.h"
#include "platform/net/NatsConnection.h"
#include "support/ChildProcess.h"
#include "support/NatsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

using namespace HornRush::Live;

namespace {

// Returns once "serving" is printed, so seekers start only after that. A timeout is recorded as a
// failure, but the process is still returned.
std::unique_ptr<TestSupport::ChildProcess> StartMatchmaker(const std::string& url) {
    auto process = std::make_unique<TestSupport::ChildProcess>(
        std::vector<std::string>{HR_GAME_PROGRAM, "matchmaker", "--server", url});
    EXPECT_TRUE(process->AwaitOutput("serving", 10000)) << process->Errors();
    return process;
}

// The seeker is built on the connection, so the connection is declared first: members are
// destroyed in reverse order, and the seeker goes before it.
struct Seeker {
    std::unique_ptr<Platform::Net::NatsConnection> connection;
    std::unique_ptr<LiveSeeker> seeker;
    std::optional<PairingReply> paired;
    int pairings = 0;
};

}  // namespace

TEST(MatchmakerCommand, RefusesAnAddressThatIsNotAServer) {
    TestSupport::ChildProcess bad({HR_GAME_PROGRAM, "matchmaker", "--server", "http://127.0.0.1:80"});
    EXPECT_EQ(bad.AwaitExit(10000), 2);
    EXPECT_NE(bad.Errors().find("nats://HOST:PORT"), std::string::npos) << bad.Errors();
}

// Two matchmaker processes share the waiting list through the server: twenty seekers arriving
// together give ten pairs, each seeker in exactly one, each pair holding each other's keys.
TEST(MatchmakerCommand, TwoMatchmakersPairTwentySeekersIntoTenPairs) {
    TestSupport::NatsServer server;
    auto first = StartMatchmaker(server.Url());
    auto second = StartMatchmaker(server.Url());

    std::vector<Seeker> seekers(20);
    for (auto& s : seekers) {
        Platform::Net::NatsOptions options;
        options.servers = server.Url();
        s.connection = Platform::Net::NatsConnection::Connect(options);
        ASSERT_TRUE(s.connection);
        SeekRequest request;
        request.version = "1.300";
        request.ticket = LiveText::RandomHex(16);
        request.player = LivePlayer{"Player " + request.ticket.substr(0, 6), 1,
                                    Platform::Crypto::Ed25519Key::Generate()->PublicKey()};
        s.seeker = std::make_unique<LiveSeeker>(*s.connection, request);
    }
    // Starting is a separate pass, so connecting and key making don't space the arrivals out.
    for (auto& s : seekers) {
        ASSERT_TRUE(s.seeker->Start());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int paired = 0;
    while (paired < 20 && std::chrono::steady_clock::now() < deadline) {
        for (auto& s : seekers) {
            // Empties this seeker's queue before moving on; replies of another kind are passed
            // over.
            while (auto reply = s.seeker->Poll(0)) {
                if (reply->kind == PairingKind::Paired) {
                    s.paired = reply;
                    ++s.pairings;
                    ++paired;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(paired, 20);

    std::map<std::string, std::vector<const Seeker*>> rooms;
    std::set<std::int64_t> seeds;
    for (const auto& s : seekers) {
        EXPECT_EQ(s.pairings, 1);
        // These pointers stay good because the vector got its full size at the start and never
        // grows.
        rooms[s.paired->room].push_back(&s);
    }
    EXPECT_EQ(rooms.size(), 10u);
    for (const auto& [room, pair] : rooms) {
        ASSERT_EQ(pair.size(), 2u) << room;
        EXPECT_EQ(pair[0]->paired->other.publicKey, pair[1]->seeker->Request().player.publicKey);
        EXPECT_EQ(pair[1]->paired->other.publicKey, pair[0]->seeker->Request().player.publicKey);
        // Exactly one of the two plays blue, while the seed must be common to both.
        EXPECT_NE(pair[0]->paired->blue, pair[1]->paired->blue);
        EXPECT_EQ(pair[0]->paired->seed, pair[1]->paired->seed);
        seeds.insert(pair[0]->paired->seed);
    }
    EXPECT_EQ(seeds.size(), 10u);
    first->Stop();
    second->Stop();
    const std::string said = first->Output() + second->Output();
    EXPECT_NE(said.find("stopped after"), std::string::npos) << said;
}
