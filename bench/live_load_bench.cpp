// Live matches under load: many matches at once on one local nats-server, played by clients at
// the protocol level (the game's own LiveSeeker and LiveRoom, signing every message with a fresh
// Ed25519 key per match) that pair through real `horn-rush matchmaker` processes and send their
// turns at the real pace without running the game, beside a few real headless live matches whose
// replays must still verify. Reports pairing time, turn latency and the server's message rate.
//
//   build/bench/load_live [--matches=500] [--seconds=60] [--clients-per-connection=1]
//                         [--matchmakers=2] [--real=5] [--threads=8]
//
// Everything talks to 127.0.0.1; the server and every process it starts are its own, on free
// ports, stopped by their process ids.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/live/LiveRoom.h"
#include "game/live/LiveSeeker.h"
#include "game/live/LiveSettings.h"
#include "game/live/LiveText.h"
#include "platform/crypto/Ed25519Key.h"
#include "platform/json/Reader.h"
#include "platform/net/NatsConnection.h"
#include "support/ChildProcess.h"
#include "support/NatsServer.h"
#include "support/TempDir.h"

#ifndef HR_GAME_PROGRAM
#define HR_GAME_PROGRAM "horn-rush"
#endif

namespace {

using HornRush::Live::LivePairing;
using HornRush::Live::LivePlayer;
using HornRush::Live::LiveRoom;
using HornRush::Live::LiveSeeker;
using HornRush::Live::PairingKind;
using HornRush::Live::RoomRules;
using HornRush::Live::SeekRequest;
using Platform::Net::NatsConnection;
using SteadyClock = std::chrono::steady_clock;

struct LoadOptions {
    int matches = 500;
    double seconds = 60.0;
    int clientsPerConnection = 1;
    int matchmakers = 2;
    int real = 5;
    int threads = 8;
};
LoadOptions g_options;

double Now() {
    return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// The server's own counters, from its monitoring endpoint on loopback.
struct ServerCounters {
    double inMsgs = 0.0;
    double outMsgs = 0.0;
    double connections = 0.0;
    double memBytes = 0.0;
    double cpuPercent = 0.0;
};

std::optional<ServerCounters> ReadVarz(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string response;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET /varz HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[8192];
            ssize_t n = 0;
            while ((n = read(fd, buffer, sizeof buffer)) > 0 && response.size() < (1u << 22)) {
                response.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    close(fd);
    const auto body = response.find("\r\n\r\n");
    if (body == std::string::npos) {
        return std::nullopt;
    }
    const auto value = Platform::Json::ParseLenient(std::string_view(response).substr(body + 4));
    if (!value || !value->IsObject()) {
        return std::nullopt;
    }
    auto number = [&](const char* key) {
        const Platform::Json::Value* v = value->Find(key);
        return v != nullptr && v->IsNumber() ? v->AsDouble() : 0.0;
    };
    return ServerCounters{number("in_msgs"), number("out_msgs"), number("connections"), number("mem"),
                          number("cpu")};
}

// CPU seconds this process has used so far, over all its threads (the processes it started not
// counted).
double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds another process has used so far (user and system, from /proc).
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields counted here come after its closing bracket.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The state a match stand-in keeps: it mixes in every command, so both sides agree only when they
// applied the same commands at the same ticks.
struct PseudoMatch {
    std::uint64_t state = 1469598103934665603ULL;
    void Mix(std::uint64_t v) { state = (state ^ v) * 1099511628211ULL; }
};

// One player: seeks a quick match, then plays it at 60 ticks a second with a card every couple of
// seconds, as a person would, until the end tick.
class LoadClient {
public:
    LoadClient(NatsConnection& connection, int index, std::int64_t endTick)
        : connection_(connection), endTick_(endTick), rng_(static_cast<std::uint32_t>(index) * 7919u + 1u) {
        key_ = Platform::Crypto::Ed25519Key::Generate();
        SeekRequest request;
        request.version = HornRush::Live::LiveSettings::ProgramVersion();
        request.ticket = HornRush::Live::LiveText::RandomHex(16);
        request.player =
            LivePlayer{"Load" + std::to_string(index), 1 + index % 8, key_ ? key_->PublicKey() : ""};
        seeker_ = std::make_unique<LiveSeeker>(connection_, std::move(request));
    }

    bool Start() {
        seekStart_ = Now();
        return key_ && seeker_->Start();
    }

    // One pass of the client's loop; false once it has nothing more to do.
    bool Frame() {
        if (done_) {
            return false;
        }
        if (!room_) {
            return Seek();
        }
        const double now = Now();
        const auto due =
            std::min<std::int64_t>(endTick_, static_cast<std::int64_t>((now - playStart_) * 60.0));
        while (room_->NextTick() < due && room_->Ready()) {
            const std::int64_t tick = room_->NextTick();
            match_.Mix(static_cast<std::uint64_t>(tick));
            for (const auto& [blue, c] : room_->NextCommands()) {
                match_.Mix(blue ? 1 : 2);
                match_.Mix(static_cast<std::uint64_t>(c.tick * 1000 + c.slot * 100 + c.card * 10 + c.lane));
            }
            room_->Stepped(match_.state);
            if (tick >= nextPlay_) {
                room_->Play(static_cast<int>(rng_() % 4), 1 + static_cast<int>(rng_() % 5),
                            static_cast<int>(rng_() % 5));
                nextPlay_ = tick + 120 + static_cast<std::int64_t>(rng_() % 61);  // 2 to 3 s
            }
            NoteSent();
        }
        if (room_->NextTick() >= endTick_) {
            room_->Finish();
            endedAt_ = Now();
            done_ = true;
            return false;
        }
        room_->Pump();
        NoteSent();
        if (room_->PeerUpto() > lastPeerUpto_) {
            lastPeerUpto_ = room_->PeerUpto();
            received_.emplace_back(lastPeerUpto_, Now());
        }
        if (room_->GetState() != LiveRoom::State::Playing) {
            done_ = true;
        }
        return !done_;
    }

    const std::optional<double>& PairingSeconds() const { return pairingSeconds_; }
    // Game seconds played per second of wall time, from the room's opening to the match's end
    // (1 at the real pace); empty for a match that did not reach its end.
    std::optional<double> Pace() const {
        if (!room_ || endedAt_ <= playStart_) {
            return std::nullopt;
        }
        return static_cast<double>(endTick_) / 60.0 / (endedAt_ - playStart_);
    }
    double GameSeconds() const { return room_ ? static_cast<double>(room_->NextTick()) / 60.0 : 0.0; }
    const std::string& Room() const { return room_ ? room_->Pairing().room : empty_; }
    bool Blue() const { return room_ && room_->Pairing().blue; }
    LiveRoom::State State() const { return room_ ? room_->GetState() : LiveRoom::State::Playing; }
    int Drops() const { return room_ ? room_->TotalDrops() : 0; }
    bool Refused() const { return refused_; }
    // (last tick covered, time) of every turn sent, and of every advance of the other side's turns.
    const std::vector<std::pair<std::int64_t, double>>& Sent() const { return sent_; }
    const std::vector<std::pair<std::int64_t, double>>& Received() const { return received_; }

private:
    bool Seek() {
        const auto reply = seeker_->Poll(0);
        if (!reply) {
            return true;
        }
        if (reply->kind == PairingKind::Refused) {
            refused_ = true;
            done_ = true;
            return false;
        }
        if (reply->kind != PairingKind::Paired) {
            return true;
        }
        pairingSeconds_ = Now() - seekStart_;
        LivePairing pairing{reply->room, reply->blue, reply->seed, reply->other};
        room_ = std::make_unique<LiveRoom>(connection_, std::move(*key_), std::move(pairing), RoomRules{});
        playStart_ = Now();
        if (!room_->Open()) {
            done_ = true;
            return false;
        }
        NoteSent();
        return true;
    }

    void NoteSent() {
        if (room_->SentUpto() > lastSentUpto_) {
            lastSentUpto_ = room_->SentUpto();
            sent_.emplace_back(lastSentUpto_, Now());
        }
    }

    NatsConnection& connection_;
    std::int64_t endTick_;
    std::mt19937 rng_;
    std::optional<Platform::Crypto::Ed25519Key> key_;
    std::unique_ptr<LiveSeeker> seeker_;
    std::unique_ptr<LiveRoom> room_;
    PseudoMatch match_;
    double seekStart_ = 0.0;
    double playStart_ = 0.0;
    double endedAt_ = 0.0;
    std::optional<double> pairingSeconds_;
    std::int64_t nextPlay_ = 60;
    std::int64_t lastSentUpto_ = -1;
    std::int64_t lastPeerUpto_ = -1;
    std::vector<std::pair<std::int64_t, double>> sent_;
    std::vector<std::pair<std::int64_t, double>> received_;
    bool done_ = false;
    bool refused_ = false;
    std::string empty_;
};

// A share of the clients with their own connections, played on one thread.
struct ClientGroup {
    std::vector<std::unique_ptr<NatsConnection>> connections;
    std::vector<std::unique_ptr<LoadClient>> clients;
    std::vector<double> passSeconds;  // how long one pass over the group took
};

// A real live match beside the load: two headless game processes in a friend room of their own
// (so neither is paired with a load client), their lines, and whether both replays verify.
struct RealMatch {
    struct Side {
        std::unique_ptr<TestSupport::TempDir> dir;
        std::unique_ptr<TestSupport::ChildProcess> process;
        std::string line;
        bool verified = false;
    };
    Side host;
    Side guest;
    bool started = false;
};

RealMatch::Side StartRealSide(const std::string& server, const std::string& name, int seed,
                              const std::string& code) {
    RealMatch::Side side;
    side.dir = std::make_unique<TestSupport::TempDir>();
    const std::filesystem::path settings = side.dir->Path() / "settings.json";
    std::ofstream(settings) << R"({"live": {"server": ")" << server << R"("}})";
    side.process = std::make_unique<TestSupport::ChildProcess>(std::vector<std::string>{
        HR_GAME_PROGRAM, "--headless", "--skip-tutorial", "--settings", settings.string(), "--cache-dir",
        (side.dir->Path() / "cache").string(), "--name", name, "--seed", std::to_string(seed), "--live-code",
        code, "--matches", "1", "--log-level", "warn"});
    return side;
}

// The host makes a room and prints its code; the guest joins with it.
std::unique_ptr<RealMatch> StartRealMatch(const std::string& server, int index) {
    auto match = std::make_unique<RealMatch>();
    const std::string number = std::to_string(index + 1);
    match->host = StartRealSide(server, "RealHost" + number, 100 + index, "new");
    if (!match->host.process->AwaitOutput("live_code", 60000)) {
        return match;
    }
    const std::string output = match->host.process->Output();
    const auto at = output.find("\"live_code\":\"");
    if (at == std::string::npos) {
        return match;
    }
    const std::string code = output.substr(at + 13, 6);
    match->guest = StartRealSide(server, "RealGuest" + number, 200 + index, code);
    match->started = true;
    return match;
}

void FinishRealSide(RealMatch::Side& side) {
    if (!side.process) {
        return;
    }
    side.process->AwaitExit(600000);
    const std::string output = side.process->Output();
    const auto at = output.find("{\"match\"");
    if (at != std::string::npos) {
        side.line = output.substr(at, output.find('\n', at) - at);
    }
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(side.dir->Path() / "cache" / "replays", error)) {
        TestSupport::ChildProcess check({HR_GAME_PROGRAM, "--headless", "--replay", entry.path().string(),
                                         "--cache-dir", (side.dir->Path() / "check").string(), "--log-level",
                                         "warn"});
        side.verified = check.AwaitExit(120000) == 0;
        break;
    }
}

// Turn latency: from the moment a side sent the turn covering a tick to the first moment the other
// side held a turn covering it.
void Latencies(const LoadClient& from, const LoadClient& to, std::vector<double>& out) {
    const auto& received = to.Received();
    std::size_t r = 0;
    for (const auto& [upto, sentAt] : from.Sent()) {
        while (r < received.size() && received[r].first < upto) {
            ++r;
        }
        if (r == received.size()) {
            break;
        }
        out.push_back(std::max(0.0, received[r].second - sentAt));
    }
}

void BM_LiveLoad(benchmark::State& state) {
    const LoadOptions o = g_options;
    const int clients = 2 * o.matches;
    const auto endTick = static_cast<std::int64_t>(o.seconds * 60.0);
    for (auto _ : state) {
        auto server = TestSupport::NatsServer::WithMonitor();
        std::vector<std::unique_ptr<TestSupport::ChildProcess>> matchmakers;
        for (int i = 0; i < o.matchmakers; ++i) {
            matchmakers.push_back(std::make_unique<TestSupport::ChildProcess>(
                std::vector<std::string>{HR_GAME_PROGRAM, "matchmaker", "--server", server->Url()}));
        }
        for (const auto& m : matchmakers) {
            if (!m->AwaitOutput("serving", 60000)) {
                std::cerr << "matchmaker: " << m->Output() << m->Errors() << "\n";
                state.SkipWithError("a matchmaker did not start");
                return;
            }
        }

        // Connections and clients, shared out over the threads.
        std::vector<ClientGroup> groups(static_cast<std::size_t>(std::max(1, o.threads)));
        for (int i = 0; i < clients; ++i) {
            ClientGroup& group = groups[static_cast<std::size_t>(i) % groups.size()];
            if (group.clients.size() % static_cast<std::size_t>(std::max(1, o.clientsPerConnection)) == 0) {
                Platform::Net::NatsOptions options;
                options.servers = server->Url();
                options.name = "load client";
                auto connection = NatsConnection::Connect(options);
                if (!connection) {
                    state.SkipWithError("a client could not connect");
                    return;
                }
                group.connections.push_back(std::move(connection));
            }
            group.clients.push_back(std::make_unique<LoadClient>(*group.connections.back(), i, endTick));
        }
        // The real matches pair first, in rooms of their own, and then play alongside the load.
        std::vector<std::unique_ptr<RealMatch>> real;
        for (int i = 0; i < o.real; ++i) {
            real.push_back(StartRealMatch(server->Url(), i));
        }
        const auto before = ReadVarz(server->MonitorPort());
        const double start = Now();
        const double ownCpuBefore = OwnCpuSeconds();
        const double serverCpuBefore = ProcessCpuSeconds(server->Pid());
        for (ClientGroup& group : groups) {
            for (auto& client : group.clients) {
                client->Start();
            }
        }

        const double deadline = start + o.seconds + 120.0;
        std::vector<std::thread> threads;
        for (ClientGroup& group : groups) {
            threads.emplace_back([&group, deadline] {
                // Named apart from the client library's own threads in profiles.
                pthread_setname_np(pthread_self(), "load clients");
                bool busy = true;
                while (busy && Now() < deadline) {
                    const double pass = Now();
                    busy = false;
                    for (auto& client : group.clients) {
                        busy = client->Frame() || busy;
                    }
                    group.passSeconds.push_back(Now() - pass);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        }
        for (std::thread& t : threads) {
            t.join();
        }
        const double elapsed = Now() - start;
        const double ownCpu = OwnCpuSeconds() - ownCpuBefore;
        const double serverCpu = ProcessCpuSeconds(server->Pid()) - serverCpuBefore;
        const auto after = ReadVarz(server->MonitorPort());
        for (auto& match : real) {
            FinishRealSide(match->host);
            FinishRealSide(match->guest);
        }
        state.SetIterationTime(elapsed);

        // Figures.
        std::vector<double> pairing;
        std::vector<double> latency;
        std::vector<double> passes;
        std::vector<double> paces;
        double gameSeconds = 0.0;  // played by all clients together
        std::map<std::string, std::vector<const LoadClient*>> rooms;
        int ended = 0;
        int unpaired = 0;
        int otherEnd = 0;
        long drops = 0;
        for (const ClientGroup& group : groups) {
            passes.insert(passes.end(), group.passSeconds.begin(), group.passSeconds.end());
            for (const auto& client : group.clients) {
                if (!client->PairingSeconds()) {
                    ++unpaired;
                    continue;
                }
                pairing.push_back(*client->PairingSeconds());
                gameSeconds += client->GameSeconds();
                if (const auto pace = client->Pace()) {
                    paces.push_back(*pace);
                }
                rooms[client->Room()].push_back(client.get());
                ended += client->State() == LiveRoom::State::Ended ? 1 : 0;
                otherEnd += client->State() != LiveRoom::State::Ended ? 1 : 0;
                drops += client->Drops();
            }
        }
        int fullRooms = 0;
        for (const auto& [room, pair] : rooms) {
            if (pair.size() == 2 && pair[0]->Blue() != pair[1]->Blue()) {
                ++fullRooms;
                Latencies(*pair[0], *pair[1], latency);
                Latencies(*pair[1], *pair[0], latency);
            }
        }
        int verified = 0;
        for (const auto& match : real) {
            verified += match->started && match->host.verified && match->guest.verified ? 1 : 0;
        }
        const double messages =
            before && after ? (after->inMsgs - before->inMsgs) + (after->outMsgs - before->outMsgs) : 0.0;

        state.counters["matches_paired"] = fullRooms;
        state.counters["clients_unpaired"] = unpaired;
        state.counters["clients_ended"] = ended;
        state.counters["clients_not_ended"] = otherEnd;
        state.counters["dropped_messages"] = static_cast<double>(drops);
        state.counters["pairing_p50_ms"] = Percentile(pairing, 0.5) * 1000.0;
        state.counters["pairing_p99_ms"] = Percentile(pairing, 0.99) * 1000.0;
        state.counters["pairing_max_ms"] = Percentile(pairing, 1.0) * 1000.0;
        state.counters["turn_latency_p50_ms"] = Percentile(latency, 0.5) * 1000.0;
        state.counters["turn_latency_p99_ms"] = Percentile(latency, 0.99) * 1000.0;
        state.counters["turns_measured"] = static_cast<double>(latency.size());
        state.counters["client_pass_p50_ms"] = Percentile(passes, 0.5) * 1000.0;
        state.counters["client_pass_p99_ms"] = Percentile(passes, 0.99) * 1000.0;
        state.counters["pace_p50"] = Percentile(paces, 0.5);
        state.counters["pace_p01"] = Percentile(paces, 0.01);
        state.counters["generator_cpu_cores"] = ownCpu / elapsed;
        state.counters["server_cpu_cores"] = serverCpu / elapsed;
        // What every client playing at the real pace at once would take, from the CPU used per
        // game second played: a starved run still tells how much it would have needed.
        const double perRealSecond = gameSeconds > 0.0 ? clients / gameSeconds : 0.0;
        state.counters["generator_cores_at_real_pace"] = ownCpu * perRealSecond;
        state.counters["server_cores_at_real_pace"] = serverCpu * perRealSecond;
        state.counters["server_msgs_per_s"] = messages / elapsed;
        state.counters["server_in_msgs_per_s"] =
            before && after ? (after->inMsgs - before->inMsgs) / elapsed : 0.0;
        state.counters["server_connections"] = after ? after->connections : 0.0;
        state.counters["server_mem_mb"] = after ? after->memBytes / 1e6 : 0.0;
        state.counters["server_cpu_percent"] = after ? after->cpuPercent : 0.0;
        state.counters["real_matches"] = static_cast<double>(real.size());
        state.counters["real_verified"] = verified;
        for (const auto& match : real) {
            for (const RealMatch::Side* side : {&match->host, &match->guest}) {
                std::cerr << "real live match: "
                          << (side->verified ? "replay verified" : "replay NOT verified") << "  "
                          << side->line << "\n";
            }
        }
        for (auto& m : matchmakers) {
            m->Stop();
        }
    }
}

// Our own flags come out of the command line before the benchmark library reads the rest.
void TakeOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> std::optional<double> {
            const std::string prefix = std::string("--") + name + "=";
            if (arg.rfind(prefix, 0) != 0) {
                return std::nullopt;
            }
            return std::stod(arg.substr(prefix.size()));
        };
        if (auto v = value("matches")) {
            g_options.matches = std::max(1, static_cast<int>(*v));
        } else if (auto v = value("seconds")) {
            g_options.seconds = std::max(1.0, *v);
        } else if (auto v = value("clients-per-connection")) {
            g_options.clientsPerConnection = std::max(1, static_cast<int>(*v));
        } else if (auto v = value("matchmakers")) {
            g_options.matchmakers = std::max(1, static_cast<int>(*v));
        } else if (auto v = value("real")) {
            g_options.real = std::max(0, static_cast<int>(*v));
        } else if (auto v = value("threads")) {
            g_options.threads = std::max(1, static_cast<int>(*v));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
    TakeOptions(argc, argv);
    benchmark::RegisterBenchmark("LiveLoad", BM_LiveLoad)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
