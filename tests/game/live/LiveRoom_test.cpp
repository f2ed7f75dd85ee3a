#include "game/live/LiveRoom.h"
#include "game/live/LiveSubjects.h"
#include "game/live/LiveText.h"
#include "game/live/SignedEnvelope.h"
#include "support/NatsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

using namespace HornRush::Live;
using Platform::Crypto::Ed25519Key;
using Platform::Net::NatsConnection;

namespace {

constexpr std::int64_t kEndTick = 360;

std::unique_ptr<NatsConnection> Connect(const TestSupport::NatsServer& server) {
    Platform::Net::NatsOptions options;
    options.servers = server.Url();
    options.reconnectWaitMs = 100;
    return NatsConnection::Connect(options);
}

// A stand-in for the match: its state mixes in every command it is given, so two clients agree
// only when both applied the same commands at the same ticks in the same order.
struct PseudoMatch {
    std::uint64_t state = 1469598103934665603ULL;
    int applied = 0;
    void Mix(std::uint64_t v) { state = (state ^ v) * 1099511628211ULL; }
    void Step(std::int64_t tick, const std::vector<std::pair<bool, LiveCommand>>& commands) {
        Mix(static_cast<std::uint64_t>(tick));
        for (const auto& [blue, c] : commands) {
            Mix(blue ? 1 : 2);
            Mix(static_cast<std::uint64_t>(c.tick * 1000 + c.slot * 100 + c.card * 10 + c.lane));
            ++applied;
        }
    }
};

// One client: a room and its pseudo match. It plays on fixed ticks (a seeded choice of card,
// slot and lane), so a run does not depend on how frames fall.
struct Client {
    Client(const TestSupport::NatsServer& server, Ed25519Key key, LivePairing pairing,
           LiveRoom::Clock clock = {})
        : connection(Connect(server)) {
        rng.seed(pairing.blue ? 11 : 22);
        room =
            std::make_unique<LiveRoom>(*connection, std::move(key), std::move(pairing), RoomRules{}, clock);
    }
    void Frame() {
        while (room->NextTick() < kEndTick && room->Ready()) {
            match.Step(room->NextTick(), room->NextCommands());
            if (perturbAt >= 0 && room->NextTick() == perturbAt) {
                match.Mix(99);
            }
            room->Stepped(match.state);
            if (room->NextTick() % (room->Pairing().blue ? 17 : 23) == 0) {
                room->Play(static_cast<int>(rng() % 4), 1 + static_cast<int>(rng() % 5),
                           static_cast<int>(rng() % 5));
            }
        }
        if (room->NextTick() == kEndTick) {
            room->Finish();
        } else {
            room->Pump();
        }
    }
    std::unique_ptr<NatsConnection> connection;
    std::unique_ptr<LiveRoom> room;
    PseudoMatch match;
    std::mt19937 rng;
    std::int64_t perturbAt = -1;
};

struct Pair {
    Pair(const TestSupport::NatsServer& server, LiveRoom::Clock clock = {}) {
        auto blueKey = Ed25519Key::Generate();
        auto redKey = Ed25519Key::Generate();
        bluePublic = blueKey->PublicKey();
        redPublic = redKey->PublicKey();
        room = LiveText::RandomHex(16);
        blue = std::make_unique<Client>(server, std::move(*blueKey),
                                        LivePairing{room, true, 7, LivePlayer{"Blue", 1, redPublic}}, clock);
        red = std::make_unique<Client>(server, std::move(*redKey),
                                       LivePairing{room, false, 7, LivePlayer{"Red", 1, bluePublic}}, clock);
        EXPECT_TRUE(blue->room->Open());
        EXPECT_TRUE(red->room->Open());
    }
    // Runs both until neither plays on, within a bound; `between` runs after every frame pair.
    void Run(const std::function<void()>& between = {}, int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline && (Playing(*blue) || Playing(*red))) {
            blue->Frame();
            red->Frame();
            if (between) {
                between();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    static bool Playing(const Client& c) { return c.room->GetState() == LiveRoom::State::Playing; }
    std::string room;
    std::string bluePublic;
    std::string redPublic;
    std::unique_ptr<Client> blue;
    std::unique_ptr<Client> red;
};

}  // namespace

TEST(LiveRoom, TwoClientsStepTheSameMatchWithBothSidesCommands) {
    TestSupport::NatsServer server;
    Pair pair(server);
    pair.Run();
    EXPECT_EQ(pair.blue->room->GetState(), LiveRoom::State::Ended);
    EXPECT_EQ(pair.red->room->GetState(), LiveRoom::State::Ended);
    EXPECT_EQ(pair.blue->match.state, pair.red->match.state);
    // Plays every 17 (blue) and 23 (red) ticks, each landing within the match.
    EXPECT_GE(pair.blue->match.applied, 30);
    EXPECT_EQ(pair.blue->match.applied, pair.red->match.applied);
    EXPECT_EQ(pair.blue->room->TotalDrops(), 0);
}

// A third client floods both sides' subjects with garbage, unsigned, forged, oversized and
// replayed messages: the match comes out exactly as without it.
TEST(LiveRoom, VandalOnTheRoomSubjectsChangesNothing) {
    TestSupport::NatsServer server;
    std::uint64_t clean = 0;
    {
        Pair pair(server);
        pair.Run();
        ASSERT_EQ(pair.blue->room->GetState(), LiveRoom::State::Ended);
        clean = pair.blue->match.state;
    }
    Pair pair(server);
    auto vandal = Connect(server);
    auto overheard = vandal->Subscribe(RoomSubject(pair.room, "*"));
    auto forger = Ed25519Key::Generate();
    int round = 0;
    pair.Run([&] {
        if (++round % 5 != 0) {
            return;
        }
        for (const char* side : {"blue", "red"}) {
            const std::string subject = RoomSubject(pair.room, side);
            RoomMessage turn;
            turn.kind = RoomMessage::Kind::Turn;
            turn.n = 1000000 + round;
            turn.upto = pair.blue->room->NextTick() + 8;
            turn.commands.push_back({turn.upto, 1, 2, 3});
            vandal->Publish(subject, "{\"k\":\"turn\"}");
            vandal->Publish(subject, SignedEnvelope::Seal(*forger, subject, turn.Encode()));
            vandal->Publish(subject, std::string(5000, 'x'));
            vandal->Publish(subject, std::string(std::string(64, '\0') + turn.Encode()));
        }
        while (auto heard = overheard->Next(0)) {
            vandal->Publish(heard->subject, heard->data);
        }
    });
    EXPECT_EQ(pair.blue->room->GetState(), LiveRoom::State::Ended);
    EXPECT_EQ(pair.red->room->GetState(), LiveRoom::State::Ended);
    EXPECT_EQ(pair.blue->match.state, clean);
    EXPECT_EQ(pair.red->match.state, clean);
    for (const char* kind : {"forged", "oversized", "replayed"}) {
        EXPECT_GT(pair.blue->room->Drops(kind), 0) << kind;
        EXPECT_GT(pair.red->room->Drops(kind), 0) << kind;
    }
}

// A peer holding the right key can still send nonsense: plays outside the rules or too far
// ahead are dropped and the match goes on with the peer's good messages.
TEST(LiveRoom, OutOfRangeMessagesFromThePeerAreDropped) {
    TestSupport::NatsServer server;
    auto peerKey = Ed25519Key::Generate();
    auto myKey = Ed25519Key::Generate();
    const std::string room = LiveText::RandomHex(16);
    auto connection = Connect(server);
    LiveRoom mine(*connection, std::move(*myKey),
                  LivePairing{room, true, 1, LivePlayer{"Peer", 1, peerKey->PublicKey()}}, RoomRules{});
    ASSERT_TRUE(mine.Open());
    const std::string subject = RoomSubject(room, "red");
    std::int64_t n = 0;
    auto send = [&](std::int64_t upto, std::vector<LiveCommand> commands) {
        RoomMessage turn;
        turn.kind = RoomMessage::Kind::Turn;
        turn.n = ++n;
        turn.upto = upto;
        turn.commands = std::move(commands);
        connection->Publish(subject, SignedEnvelope::Seal(*peerKey, subject, turn.Encode()));
    };
    send(5, {{3, 9, 1, 0}});   // no slot 9
    send(5, {{3, 0, 99, 0}});  // no card 99
    send(5, {{3, 0, 1, 7}});   // no lane 7
    send(5000, {});            // far ahead
    send(5, {{6, 0, 1, 0}});   // a play past its own turn
    send(5, {{2, 1, 3, 4}});   // good
    ASSERT_TRUE(connection->Flush(2000));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!mine.Ready() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(mine.Ready());
    EXPECT_EQ(mine.Drops("out_of_range"), 5);
    std::vector<std::pair<bool, LiveCommand>> seen;
    for (int tick = 0; tick < 6; ++tick) {
        ASSERT_TRUE(mine.Ready()) << tick;
        for (const auto& c : mine.NextCommands()) {
            seen.push_back(c);
        }
        mine.Stepped(0);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].first);
    EXPECT_EQ(seen[0].second, (LiveCommand{2, 1, 3, 4}));
    EXPECT_FALSE(mine.Ready()) << "tick 6 waits for the peer's next turn";
    EXPECT_EQ(mine.GetState(), LiveRoom::State::Playing);
}

TEST(LiveRoom, SilenceGivesTheOtherSideTheWinAndLeavingToo) {
    TestSupport::NatsServer server;
    double now = 0.0;
    Pair pair(server, [&now] { return now; });
    for (int i = 0; i < 400 && pair.blue->room->NextTick() <= 60; ++i) {
        pair.blue->Frame();
        pair.red->Frame();
        now += 1.0 / 60.0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(pair.blue->room->NextTick(), 60);
    // Red goes quiet: blue waits, then wins by forfeit after ten seconds.
    const double quiet = now;
    while (now - quiet < 9.5) {
        pair.blue->Frame();
        now += 0.25;
    }
    EXPECT_EQ(pair.blue->room->GetState(), LiveRoom::State::Playing);
    now += 1.0;
    pair.blue->Frame();
    EXPECT_EQ(pair.blue->room->GetState(), LiveRoom::State::PeerLeft);

    Pair again(server, [&now] { return now; });
    for (int i = 0; i < 400 && again.blue->room->NextTick() <= 30; ++i) {
        again.blue->Frame();
        again.red->Frame();
        now += 1.0 / 60.0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    again.red->room->Leave();
    EXPECT_EQ(again.red->room->GetState(), LiveRoom::State::Abandoned);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (again.blue->room->GetState() == LiveRoom::State::Playing &&
           std::chrono::steady_clock::now() < deadline) {
        again.blue->Frame();
    }
    EXPECT_EQ(again.blue->room->GetState(), LiveRoom::State::PeerLeft) << "leaving needs no ten seconds";
}

// Cut off from the server, or standing still itself (the program stopped for longer than the
// other side waits, which has won by forfeit meanwhile), a side that then hears ten seconds of
// silence is the leaver, not a second winner.
TEST(LiveRoom, SideCutOffForTenSecondsIsTheLeaver) {
    for (const bool stoodStill : {false, true}) {
        SCOPED_TRACE(stoodStill ? "stood still" : "server gone");
        TestSupport::NatsServer server;
        double now = 0.0;
        Pair pair(server, [&now] { return now; });
        for (int i = 0; i < 400 && pair.blue->room->NextTick() <= 30; ++i) {
            pair.blue->Frame();
            pair.red->Frame();
            now += 1.0 / 60.0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GT(pair.blue->room->NextTick(), 30);
        if (stoodStill) {
            // Blue takes what red sent so far, then does not run for eleven seconds.
            for (int i = 0; i < 20; ++i) {
                pair.blue->Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            now += 11.0;
            pair.blue->Frame();
        } else {
            server.Stop();
            for (int i = 0; i < 50 && pair.blue->room->GetState() == LiveRoom::State::Playing; ++i) {
                pair.blue->Frame();
                now += 0.25;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        EXPECT_EQ(pair.blue->room->GetState(), LiveRoom::State::Abandoned);
    }
}

TEST(LiveRoom, DifferingStatesEndTheMatchForBothWithoutAResult) {
    TestSupport::NatsServer server;
    Pair pair(server);
    pair.red->perturbAt = 100;
    pair.Run();
    EXPECT_EQ(pair.blue->room->GetState(), LiveRoom::State::Desync);
    EXPECT_EQ(pair.red->room->GetState(), LiveRoom::State::Desync);
    EXPECT_LT(pair.blue->room->NextTick(), 100 + 2 * LiveRoom::kHashEveryTicks);
}

// The server goes away for three seconds mid-match and comes back: both sides wait, reconnect,
// catch up on what was sent meanwhile and finish the same match. Shut down, it takes nothing with
// it; hung and then killed, it loses what both sides sent into it meanwhile, so each side's ask for
// the missing messages arrives behind a gap of its own on the other side.
TEST(LiveRoom, ThreeSecondOutageResumesWhereItWas) {
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "hung, then killed" : "shut down");
        TestSupport::NatsServer server;
        Pair pair(server);
        bool cut = false;
        auto frames = [&](std::chrono::milliseconds span) {
            const auto until = std::chrono::steady_clock::now() + span;
            while (std::chrono::steady_clock::now() < until) {
                pair.blue->Frame();
                pair.red->Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
        pair.Run([&] {
            if (!cut && pair.blue->room->NextTick() > 120) {
                cut = true;
                if (lost) {
                    // Long enough for each side's beat to go into the hung server.
                    server.Freeze();
                    frames(std::chrono::milliseconds(1500));
                    server.Crash();
                    frames(std::chrono::milliseconds(1500));
                } else {
                    server.Stop();
                    frames(std::chrono::seconds(3));
                }
                server.Restart();
            }
        });
        ASSERT_TRUE(cut);
        EXPECT_GE(pair.blue->connection->Reconnects(), 1);
        EXPECT_EQ(pair.blue->room->GetState(), LiveRoom::State::Ended);
        EXPECT_EQ(pair.red->room->GetState(), LiveRoom::State::Ended);
        EXPECT_EQ(pair.blue->match.state, pair.red->match.state);
    }
}
