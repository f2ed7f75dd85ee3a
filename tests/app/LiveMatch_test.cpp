// Live matches end to end: a nats-server of the test's own, a real `horn-rush matchmaker` and two
// headless game processes whose built-in players press the live panel's buttons.

#include "framework/storage/LocalStorage.h"
#include "game/live/LiveSubjects.h"
#include "game/live/RoomMessage.h"
#include "game/live/SignedEnvelope.h"
#include "platform/crypto/Ed25519Key.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "platform/json/Value.h"
#include "platform/net/NatsConnection.h"
#include "support/ChildProcess.h"
#include "support/NatsServer.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using Platform::Json::Value;

namespace {

// Bounds for a crowded machine: a whole run of matches, and getting into one.
constexpr int kRunMs = 10 * 60 * 1000;
constexpr int kIntoMatchMs = 2 * 60 * 1000;

std::unique_ptr<TestSupport::ChildProcess> StartMatchmaker(const std::string& url) {
    auto process = std::make_unique<TestSupport::ChildProcess>(
        std::vector<std::string>{HR_GAME_PROGRAM, "matchmaker", "--server", url});
    EXPECT_TRUE(process->AwaitOutput("serving", 30000)) << process->Errors();
    return process;
}

// One headless player with a profile and settings of its own.
class LiveClient {
public:
    // cards: a copy of the card catalogue this client alone plays with (in its cache folder).
    LiveClient(const std::string& server, const std::string& name, int seed, std::vector<std::string> extra,
               const std::string& cards = {}) {
        if (!cards.empty()) {
            fs::create_directories(Cache() / "HornRush");
            std::ofstream(Cache() / "HornRush" / "Cards") << cards;
        }
        const fs::path settings = dir_.Path() / "settings.json";
        std::ofstream(settings) << R"({"live": {"server": ")" << server << R"("}})";
        std::vector<std::string> args = {HR_GAME_PROGRAM,
                                         "--headless",
                                         "--skip-tutorial",
                                         "--settings",
                                         settings.string(),
                                         "--cache-dir",
                                         Cache().string(),
                                         "--name",
                                         name,
                                         "--seed",
                                         std::to_string(seed),
                                         "--log-level",
                                         "info"};
        args.insert(args.end(), extra.begin(), extra.end());
        process_ = std::make_unique<TestSupport::ChildProcess>(args);
    }

    TestSupport::ChildProcess& Process() { return *process_; }
    fs::path Cache() const { return dir_.Path() / "cache"; }

    // True once the match scene is up (the log says so).
    bool AwaitMatchScene(int timeoutMs) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (process_->Errors().find("Scene HR_InGame") != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The match lines of the run, in order.
    std::vector<Value> Lines() const {
        std::vector<Value> lines;
        std::istringstream in(process_->Output());
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"match\"") != std::string::npos) {
                lines.push_back(Platform::Json::ParseStrict(line));
            }
        }
        return lines;
    }

    // The replay files the run kept, oldest first.
    std::vector<fs::path> Replays() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Cache() / "replays", ec)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    TestSupport::TempDir dir_;
    std::unique_ptr<TestSupport::ChildProcess> process_;
};

// A text the client's game stored in its profile, read as the game reads it.
std::optional<std::string> StoredText(const LiveClient& client, const std::string& key) {
    Platform::Files::SetCacheDir(client.Cache());
    Orlo::Core::LocalStorage::ResetInstances();
    auto value = Orlo::Core::LocalStorage::GetLocalStorage("Horn Rush")->GetString(key);
    Orlo::Core::LocalStorage::ResetInstances();
    Platform::Files::SetCacheDir({});
    return value;
}

std::string Mirrored(const std::string& result) {
    return result == "won" ? "lost" : (result == "lost" ? "won" : result);
}

// Each client's line speaks for its own player: one's win is the other's loss, and its own
// figures are the other's figures of the other side.
void ExpectMirrored(const Value& mine, const Value& theirs) {
    const std::string result = mine.Find("result")->AsString();
    EXPECT_TRUE(result == "won" || result == "lost" || result == "tie") << result;
    EXPECT_EQ(result, Mirrored(theirs.Find("result")->AsString()));
    EXPECT_EQ(mine.Find("kind")->AsString(), "live");
    EXPECT_EQ(mine.Find("blue_health")->AsDouble(), theirs.Find("red_health")->AsDouble());
    EXPECT_EQ(mine.Find("red_health")->AsDouble(), theirs.Find("blue_health")->AsDouble());
    EXPECT_EQ(mine.Find("blue_crowns")->AsInt(), theirs.Find("red_crowns")->AsInt());
    EXPECT_EQ(mine.Find("red_crowns")->AsInt(), theirs.Find("blue_crowns")->AsInt());
    EXPECT_EQ(mine.Find("game_seconds")->AsDouble(), theirs.Find("game_seconds")->AsDouble());
}

// The line `--replay` prints for the file (empty when it refuses it).
std::string VerifiedLine(const fs::path& replay) {
    TestSupport::TempDir cache;
    TestSupport::ChildProcess check(
        {HR_GAME_PROGRAM, "--headless", "--replay", replay.string(), "--cache-dir", cache.Path().string()});
    const int code = check.AwaitExit(kRunMs);
    EXPECT_EQ(code, 0) << replay << ": " << check.Errors();
    return code == 0 ? check.Output() : std::string();
}

// Both clients kept the same replays, and each verifies to the same line.
void ExpectSameVerifiedReplays(const LiveClient& a, const LiveClient& b, std::size_t matches) {
    const auto ra = a.Replays();
    const auto rb = b.Replays();
    ASSERT_EQ(ra.size(), matches);
    ASSERT_EQ(rb.size(), matches);
    for (std::size_t i = 0; i < matches; ++i) {
        EXPECT_EQ(TestSupport::ReadAll(ra[i]), TestSupport::ReadAll(rb[i])) << ra[i] << " vs " << rb[i];
        const std::string line = VerifiedLine(ra[i]);
        EXPECT_NE(line.find("\"kind\":\"live\""), std::string::npos) << line;
        EXPECT_EQ(line, VerifiedLine(rb[i]));
    }
}

// Round-end reports of the live round type with two people and no computer.
std::size_t LiveRoundEnds(const LiveClient& client) {
    std::size_t count = 0;
    std::istringstream in(TestSupport::ReadAll(client.Cache() / "sdk" / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const Value event = Platform::Json::ParseStrict(line);
        const Value* name = event.Find("name");
        if (name == nullptr || name->AsString() != "round_end") {
            continue;
        }
        const Value& p = *event.Find("properties");
        EXPECT_EQ(p.Find("round_mode")->AsString(), "vs_live");
        EXPECT_EQ(p.Find("round_adult_players")->AsInt(), 2);
        EXPECT_EQ(p.Find("round_bot_players")->AsInt(), 0);
        ++count;
    }
    return count;
}

void ExpectPlayedOut(LiveClient& a, LiveClient& b, std::size_t matches) {
    ASSERT_EQ(a.Process().AwaitExit(kRunMs), 0) << a.Process().Errors();
    ASSERT_EQ(b.Process().AwaitExit(kRunMs), 0) << b.Process().Errors();
    const auto la = a.Lines();
    const auto lb = b.Lines();
    ASSERT_EQ(la.size(), matches) << a.Process().Output();
    ASSERT_EQ(lb.size(), matches) << b.Process().Output();
    for (std::size_t i = 0; i < matches; ++i) {
        ExpectMirrored(la[i], lb[i]);
    }
    ExpectSameVerifiedReplays(a, b, matches);
    for (const LiveClient* client : {&a, &b}) {
        EXPECT_EQ(LiveRoundEnds(*client), matches);
    }
}

}  // namespace

TEST(LiveMatch, ThreeQuickMatchesMirrorEachOtherWithTheSameReplays) {
    TestSupport::NatsServer server;
    auto matchmaker = StartMatchmaker(server.Url());
    LiveClient a(server.Url(), "Ann", 1, {"--mode", "live", "--matches", "3"});
    LiveClient b(server.Url(), "Bob", 2, {"--mode", "live", "--matches", "3"});
    ExpectPlayedOut(a, b, 3);
}

// One creates a friend room and prints its code; the other joins with it.
TEST(LiveMatch, AFriendRoomByItsCode) {
    TestSupport::NatsServer server;
    auto matchmaker = StartMatchmaker(server.Url());
    LiveClient a(server.Url(), "Ann", 3, {"--live-code", "new"});
    ASSERT_TRUE(a.Process().AwaitOutput("\"live_code\"", kIntoMatchMs)) << a.Process().Errors();
    const Value printed =
        Platform::Json::ParseStrict(a.Process().Output().substr(0, a.Process().Output().find('\n')));
    const std::string code = printed.Find("live_code")->AsString();
    ASSERT_EQ(code.size(), 6u);
    LiveClient b(server.Url(), "Bob", 4, {"--live-code", code});
    ExpectPlayedOut(a, b, 1);
}

TEST(LiveMatch, KillingOnePlayerGivesTheOtherAForfeitWin) {
    TestSupport::NatsServer server;
    auto matchmaker = StartMatchmaker(server.Url());
    LiveClient a(server.Url(), "Ann", 5, {"--mode", "live", "--matches", "1"});
    LiveClient b(server.Url(), "Bob", 6, {"--mode", "live", "--matches", "1"});
    ASSERT_TRUE(a.AwaitMatchScene(kIntoMatchMs)) << a.Process().Errors();
    ASSERT_TRUE(b.AwaitMatchScene(kIntoMatchMs)) << b.Process().Errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto killed = std::chrono::steady_clock::now();
    b.Process().Kill();

    ASSERT_EQ(a.Process().AwaitExit(kRunMs), 0) << a.Process().Errors();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    // Ten seconds of silence make the forfeit; the rest is the result screen.
    std::cout << "forfeit line " << seconds << " s after the kill\n";
    const auto lines = a.Lines();
    ASSERT_EQ(lines.size(), 1u) << a.Process().Output();
    EXPECT_EQ(lines[0].Find("result")->AsString(), "won");
    EXPECT_NE(a.Process().Errors().find("the other side left"), std::string::npos) << a.Process().Errors();
    // Decided by silence, not by the plays: no replay could check it, so none is kept.
    EXPECT_TRUE(a.Replays().empty());
}

// The server goes away mid-match and stays away: both players are cut off, and ten seconds later
// each match ends on the spot without a result, the player stored as the leaver ("abandoned") and
// told why over the field; no replay is kept.
TEST(LiveMatch, CutOffFromTheServerEndsTheMatchAsAbandoned) {
    TestSupport::NatsServer server;
    auto matchmaker = StartMatchmaker(server.Url());
    LiveClient a(server.Url(), "Ann", 15, {"--mode", "live", "--matches", "1"});
    LiveClient b(server.Url(), "Bob", 16, {"--mode", "live", "--matches", "1"});
    ASSERT_TRUE(a.AwaitMatchScene(kIntoMatchMs)) << a.Process().Errors();
    ASSERT_TRUE(b.AwaitMatchScene(kIntoMatchMs)) << b.Process().Errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server.Stop();
    for (LiveClient* client : {&a, &b}) {
        ASSERT_EQ(client->Process().AwaitExit(kRunMs), 0) << client->Process().Errors();
        const auto lines = client->Lines();
        ASSERT_EQ(lines.size(), 1u) << client->Process().Output();
        EXPECT_EQ(lines[0].Find("result")->AsString(), "abandoned");
        const std::string log = client->Process().Errors();
        EXPECT_NE(log.find("Live: cut off after"), std::string::npos) << log;
        EXPECT_NE(log.find("Match notice shown: CONNECTION LOST / THE MATCH IS OVER"), std::string::npos)
            << log;
        EXPECT_EQ(StoredText(*client, "last_round_result"), "abandoned");
        EXPECT_TRUE(client->Replays().empty());
    }
}

TEST(LiveMatch, AThreeSecondPauseOfOnePlayerResumesAndFinishes) {
    TestSupport::NatsServer server;
    auto matchmaker = StartMatchmaker(server.Url());
    LiveClient a(server.Url(), "Ann", 7, {"--mode", "live", "--matches", "1"});
    LiveClient b(server.Url(), "Bob", 8, {"--mode", "live", "--matches", "1"});
    ASSERT_TRUE(a.AwaitMatchScene(kIntoMatchMs)) << a.Process().Errors();
    ASSERT_TRUE(b.AwaitMatchScene(kIntoMatchMs)) << b.Process().Errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(b.Process().Pid(), SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(::kill(b.Process().Pid(), SIGCONT), 0);
    ExpectPlayedOut(a, b, 1);
}

// A third client on the server learns the room's subjects and floods both sides with garbage,
// messages signed by its own key and copies of the players' own messages; nothing of it counts.
TEST(LiveMatch, GarbageAndForgedMessagesOnTheRoomChangeNothing) {
    TestSupport::NatsServer server;
    auto matchmaker = StartMatchmaker(server.Url());
    Platform::Net::NatsOptions options;
    options.servers = server.Url();
    auto vandal = Platform::Net::NatsConnection::Connect(options);
    ASSERT_TRUE(vandal);
    auto listen = vandal->Subscribe("hr.rooms.>");
    ASSERT_TRUE(listen);
    const auto key = Platform::Crypto::Ed25519Key::Generate();
    ASSERT_TRUE(key);

    LiveClient a(server.Url(), "Ann", 9, {"--mode", "live", "--matches", "1"});
    LiveClient b(server.Url(), "Bob", 10, {"--mode", "live", "--matches", "1"});
    std::string room;
    std::vector<Platform::Net::NatsMessage> genuine;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kIntoMatchMs);
    while (genuine.size() < 20 && std::chrono::steady_clock::now() < deadline) {
        if (auto message = listen->Next(100)) {
            genuine.push_back(*message);
        }
    }
    ASSERT_EQ(genuine.size(), 20u);
    // "hr.rooms.<shard>.<room>.<side>"
    const std::string& subject = genuine.front().subject;
    const auto sideDot = subject.rfind('.');
    const auto roomDot = subject.rfind('.', sideDot - 1);
    room = subject.substr(roomDot + 1, sideDot - roomDot - 1);

    int sent = 0;
    for (int round = 0; round < 40 && a.Process().AwaitExit(0) == -1; ++round) {
        for (const char* side : {"blue", "red"}) {
            const std::string target = HornRush::Live::RoomSubject(room, side);
            HornRush::Live::RoomMessage turn;
            turn.kind = HornRush::Live::RoomMessage::Kind::Turn;
            turn.n = round + 1;
            turn.upto = 600;
            turn.commands = {{.tick = 100 + round, .slot = 0, .card = 1, .lane = 2}};
            vandal->Publish(target, HornRush::Live::SignedEnvelope::Seal(*key, target, turn.Encode()));
            vandal->Publish(target, std::string(200, static_cast<char>('A' + round % 26)));
            vandal->Publish(target, std::string(5000, 'x'));
            const auto& copy = genuine[static_cast<std::size_t>(round) % genuine.size()];
            vandal->Publish(copy.subject, copy.data);
            sent += 4;
        }
        vandal->Flush(2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(sent, 0);
    ExpectPlayedOut(a, b, 1);
    const std::string log = a.Process().Errors() + b.Process().Errors();
    for (const char* kind : {"forged", "oversized"}) {
        EXPECT_NE(log.find(std::string("dropped a room message (") + kind + ")"), std::string::npos) << kind;
    }
}

TEST(LiveMatch, TwoPlayersOnDifferentNodesOfAClusterPlayAMatch) {
    auto nodes = TestSupport::NatsServer::Cluster(3);
    ASSERT_EQ(nodes.size(), 3u);
    auto matchmaker = StartMatchmaker(nodes[2]->Url());
    LiveClient a(nodes[0]->Url(), "Ann", 11, {"--mode", "live", "--matches", "1"});
    LiveClient b(nodes[1]->Url(), "Bob", 12, {"--mode", "live", "--matches", "1"});
    ExpectPlayedOut(a, b, 1);
}

// One client plays with heavier bulls: the two games part at the first bull, the state hashes
// differ, and the match ends for both without a result (and without a replay).
TEST(LiveMatch, TwoGamesThatPartEndWithoutAResult) {
    const char* resources = std::getenv("HORN_RUSH_RESOURCES");
    ASSERT_NE(resources, nullptr);
    Value cards =
        Platform::Json::ParseStrict(TestSupport::ReadAll(fs::path(resources) / "HornRush/Cards.json"));
    for (std::size_t i = 0; i < cards.Find("Cards")->Size(); ++i) {
        Value& card = cards.Find("Cards")->At(i);
        card.Set("weight", Value(card.Find("weight")->AsDouble() * 3.0));
    }
    TestSupport::NatsServer server;
    auto matchmaker = StartMatchmaker(server.Url());
    LiveClient a(server.Url(), "Ann", 13, {"--mode", "live", "--matches", "1"});
    LiveClient b(server.Url(), "Bob", 14, {"--mode", "live", "--matches", "1"}, Platform::Json::Write(cards));
    for (LiveClient* client : {&a, &b}) {
        ASSERT_EQ(client->Process().AwaitExit(kRunMs), 0) << client->Process().Errors();
        const auto lines = client->Lines();
        ASSERT_EQ(lines.size(), 1u) << client->Process().Output();
        EXPECT_EQ(lines[0].Find("result")->AsString(), "none");
        EXPECT_TRUE(client->Replays().empty());
    }
    EXPECT_NE((a.Process().Errors() + b.Process().Errors()).find("states differ"), std::string::npos);
}
