/*
 * Runs a matchmaker against a NATS server and checks whom it pairs, whom it refuses and what it
 * makes of malformed messages. Each test starts the matchmaker on a background thread and drives
 * the seekers from the test thread, each over its own connection, so requests and replies pass
 * through the server. A test fixes the order of arrival by waiting for one seeker's reply before
 * it starts the next.
 */
#include "game/live/Matchmaker.h"
#include "game/live/LiveSeeker.h"
#include "game/live/LiveSubjects.h"
#include "game/live/LiveText.h"
#include "platform/crypto/Ed25519Key.h"
#include "support/NatsServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace HornRush::Live;
using Platform::Net::NatsConnection;

namespace {

std::unique_ptr<NatsConnection> Connect(const TestSupport::NatsServer& server) {
    Platform::Net::NatsOptions options;
    options.servers = server.Url();
    return NatsConnection::Connect(options);
}

// A matchmaker serving on its own thread and connection, as a separate process would.
class ServingMatchmaker {
public:
    // Start runs on the constructing thread before the serving thread exists, so started_ is
    // settled by the time Started() is read and is never written again.
    explicit ServingMatchmaker(const TestSupport::NatsServer& server) : connection_(Connect(server)) {
        matchmaker_ = std::make_unique<Matchmaker>(*connection_);
        started_ = matchmaker_->Start();
        thread_ = std::thread([this] {
            while (!stop_) {
                matchmaker_->Serve(20);
            }
        });
    }
    // The loop looks at stop_ between Serve calls, so it ends once the current call returns. The
    // join must come before the members go: the loop still uses matchmaker_, and destroying a
    // joinable std::thread terminates the process.
    ~ServingMatchmaker() {
        stop_ = true;
        thread_.join();
    }
    bool Started() const { return started_; }

private:
    // Must stay declared before matchmaker_, which is built on it: members are destroyed in
    // reverse order, so the connection goes last of the two.
    std::unique_ptr<NatsConnection> connection_;
    std::unique_ptr<Matchmaker> matchmaker_;
    bool started_ = false;
    // Written by the test thread and read by the serving thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Seeker {
    Seeker(const TestSupport::NatsServer& server, SeekMode mode, std::string version = "1.300",
           std::string code = "")
        : connection(Connect(server)) {
        SeekRequest request;
        request.version = std::move(version);
        request.mode = mode;
        request.code = std::move(code);
        request.ticket = LiveText::RandomHex(16);
        // The key is newly generated for each seeker, so comparing public keys tells which seeker
        // a reply describes. The name holds just four characters of the ticket and could in
        // principle repeat.
        request.player = LivePlayer{"Seeker " + request.ticket.substr(0, 4), 1,
                                    Platform::Crypto::Ed25519Key::Generate()->PublicKey()};
        seeker = std::make_unique<LiveSeeker>(*connection, request);
    }
    // Polls until a reply of that kind comes or the time runs out; answers "still there?" meanwhile.
    std::optional<PairingReply> AwaitKind(PairingKind kind, int ms = 5000) {
        // Replies of other kinds are consumed and dropped, so a test that needs both Waiting and
        // Paired must await them in the order they come. The deadline is checked before each Poll,
        // so the last one may overrun it slightly.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto reply = seeker->Poll(10); reply && reply->kind == kind) {
                return reply;
            }
        }
        return std::nullopt;
    }
    // Declared before seeker, which is built on it, and so destroyed after it.
    std::unique_ptr<NatsConnection> connection;
    std::unique_ptr<LiveSeeker> seeker;
};

class MatchmakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Load the avatar catalogue on this thread before any matchmaker thread reads it.
        ASSERT_TRUE(LivePlayer::IsAcceptableAvatar(1));
    }
    // GoogleTest builds a new fixture for each test, so a seeker left waiting in one test cannot
    // meet those of the next. As a fixture member the server also outlives the matchmaker and
    // seekers local to the test body.
    TestSupport::NatsServer server;
};

}  // namespace

TEST_F(MatchmakerTest, QuickMatchPairsTwoSeekersWithEachOthersCards) {
    ServingMatchmaker matchmaker(server);
    ASSERT_TRUE(matchmaker.Started());
    Seeker a(server, SeekMode::Quick);
    Seeker b(server, SeekMode::Quick);
    ASSERT_TRUE(a.seeker->Start());
    // The two seekers use separate connections, so without this wait b's request could arrive
    // first and a might never be told to wait.
    ASSERT_TRUE(a.AwaitKind(PairingKind::Waiting));
    ASSERT_TRUE(b.seeker->Start());
    auto pb = b.AwaitKind(PairingKind::Paired);
    auto pa = a.AwaitKind(PairingKind::Paired);
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->room, pb->room);
    EXPECT_EQ(pa->seed, pb->seed);
    // Room and seed must agree, but blue must differ, so that the two players take different
    // sides.
    EXPECT_NE(pa->blue, pb->blue);
    EXPECT_EQ(pa->other.publicKey, b.seeker->Request().player.publicKey);
    EXPECT_EQ(pb->other.publicKey, a.seeker->Request().player.publicKey);
    EXPECT_EQ(pb->other.name, a.seeker->Request().player.name);
    EXPECT_FALSE(a.seeker->Waiting());
}

TEST_F(MatchmakerTest, DifferentVersionsCancelledAndVanishedSeekersAreNeverPaired) {
    ServingMatchmaker matchmaker(server);
    ASSERT_TRUE(matchmaker.Started());

    // Stays waiting through the whole test, so each later quick seeker could be paired with it if
    // versions were ignored.
    Seeker old(server, SeekMode::Quick, "1.299");
    ASSERT_TRUE(old.seeker->Start());
    ASSERT_TRUE(old.AwaitKind(PairingKind::Waiting));

    Seeker cancelled(server, SeekMode::Quick);
    ASSERT_TRUE(cancelled.seeker->Start());
    ASSERT_TRUE(cancelled.AwaitKind(PairingKind::Waiting));
    cancelled.seeker->Cancel();

    // Held by pointer so that it can be destroyed in mid-test, seeker first and then connection.
    auto vanished = std::make_unique<Seeker>(server, SeekMode::Quick);
    // The cancel and the next seek may reach the matchmaker in either order; the vanished one
    // then finds the seat empty or refreshed, and waits either way.
    ASSERT_TRUE(vanished->seeker->Start());
    ASSERT_TRUE(vanished->AwaitKind(PairingKind::Waiting));
    vanished.reset();  // connection closed without a word

    // Three seekers have been told to wait by now; being told to wait as well shows that a was
    // matched with none of them. It gets 8000 ms instead of the default 5000, as the vanished
    // seeker may still hold the seat when a arrives.
    Seeker a(server, SeekMode::Quick);
    ASSERT_TRUE(a.seeker->Start());
    ASSERT_TRUE(a.AwaitKind(PairingKind::Waiting, 8000))
        << "neither the cancelled nor the vanished seeker may pair it";
    Seeker b(server, SeekMode::Quick);
    ASSERT_TRUE(b.seeker->Start());
    auto pa = a.AwaitKind(PairingKind::Paired);
    auto pb = b.AwaitKind(PairingKind::Paired);
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->room, pb->room);
    // Silence is the expected result here, so a passing run spends the full 500 ms, and then 200
    // ms on the next check.
    EXPECT_FALSE(old.AwaitKind(PairingKind::Paired, 500)) << "the older version waits alone";
    EXPECT_FALSE(cancelled.AwaitKind(PairingKind::Paired, 200));
}

// The two refused joins come before the good one on purpose: the friend can then pair only if a
// refusal leaves the room open.
TEST_F(MatchmakerTest, FriendRoomPairsOnlyTheRightCodeAndVersionOnce) {
    ServingMatchmaker matchmaker(server);
    ASSERT_TRUE(matchmaker.Started());
    Seeker host(server, SeekMode::CreateRoom);
    ASSERT_TRUE(host.seeker->Start());
    auto code = host.AwaitKind(PairingKind::RoomCode);
    ASSERT_TRUE(code);
    ASSERT_TRUE(LiveText::IsRoomCode(code->code));

    std::string wrong = code->code;
    // Only the first character changes, and always to a different one: a leading 'A' becomes 'B',
    // anything else becomes 'A'.
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    Seeker stranger(server, SeekMode::JoinRoom, "1.300", wrong);
    ASSERT_TRUE(stranger.seeker->Start());
    auto noRoom = stranger.AwaitKind(PairingKind::Refused);
    ASSERT_TRUE(noRoom);
    EXPECT_EQ(noRoom->reason, "no_room");

    Seeker older(server, SeekMode::JoinRoom, "1.299", code->code);
    ASSERT_TRUE(older.seeker->Start());
    auto version = older.AwaitKind(PairingKind::Refused);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->reason, "version");

    Seeker friendSeeker(server, SeekMode::JoinRoom, "1.300", code->code);
    ASSERT_TRUE(friendSeeker.seeker->Start());
    auto pf = friendSeeker.AwaitKind(PairingKind::Paired);
    auto ph = host.AwaitKind(PairingKind::Paired);
    ASSERT_TRUE(pf && ph);
    EXPECT_EQ(pf->room, ph->room);

    // Code and version are the ones that just worked, so the refusal can come only from the room
    // being used up. The reason is the same as for an unknown code.
    Seeker late(server, SeekMode::JoinRoom, "1.300", code->code);
    ASSERT_TRUE(late.seeker->Start());
    auto taken = late.AwaitKind(PairingKind::Refused);
    ASSERT_TRUE(taken) << "a room pairs once";
    EXPECT_EQ(taken->reason, "no_room");
}

TEST_F(MatchmakerTest, MalformedRequestsAreDroppedAndServiceGoesOn) {
    ServingMatchmaker matchmaker(server);
    ASSERT_TRUE(matchmaker.Started());
    auto vandal = Connect(server);
    // Broken JSON, an overlong text, valid JSON with only a mode, and three raw bytes. The last
    // needs its explicit length: it begins with a null byte, so the plain constructor would make
    // an empty string.
    for (const std::string& junk : {std::string("{"), std::string(5000, 'x'),
                                    std::string("{\"mode\":\"quick\"}"), std::string("\0\1\2", 3)}) {
        vandal->Publish(kSeekSubject, junk);
        vandal->Publish(kCancelSubject, junk);
    }
    // Flush waits for the server's answer, so the junk has reached the server before the first
    // good seek is sent.
    ASSERT_TRUE(vandal->Flush(2000));
    Seeker a(server, SeekMode::Quick);
    Seeker b(server, SeekMode::Quick);
    ASSERT_TRUE(a.seeker->Start());
    ASSERT_TRUE(a.AwaitKind(PairingKind::Waiting));
    ASSERT_TRUE(b.seeker->Start());
    EXPECT_TRUE(b.AwaitKind(PairingKind::Paired));
}
