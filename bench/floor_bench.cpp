// The game against the floor of its work, side by side in one run: the same matches, and the same
// crowded frames, with everything but the lanes' physics taken away. The floor replays what the
// game's bodies did (spawns, removals, masses, forces, boxes, each step) into bare Box2D worlds:
// five lanes, the game's solver passes, velocity clearing and x lock, empty lanes skipped. The last
// lines of the output pair each "<what>/floor" with its "<what>/game": floor, game, ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CrowdedLanes.h"
#include "FloorReport.h"
#include "PhysicsRecording.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessPilot.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"

namespace {

constexpr int kSeeds = 5;  // the matches played, in turn

// Where a match keeps its stores: tmpfs, where a synchronous store write costs no disk flush, or
// the temporary folder's disk.
std::filesystem::path CacheFolder(bool onTmpfs) {
    const std::filesystem::path base = onTmpfs && std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    return base / ("horn-rush-floor-" + std::to_string(::getpid()));
}

// One headless match against the computer from the scene's load to its result; true when it ended.
bool PlayMatch(std::uint64_t seed, const std::filesystem::path& cache, Bench::PhysicsRecording* record) {
    HornRush::App::CommandLine options;
    options.mode = HornRush::App::RunMode::Headless;
    options.scene = "HR_InGame";
    options.skipTutorial = true;
    options.matches = 1;
    options.seed = seed;
    options.cacheDir = cache.string();
    std::ostringstream lines;
    HornRush::App::GameApp app(options, lines);
    if (app.Prepare() != 0) {
        return false;
    }
    if (record != nullptr) {
        app.World().AddSystem<Bench::PhysicsRecorder>(*record);
    }
    return app.Run() == 0 && app.Pilot()->Records().size() == 1;
}

const std::vector<Bench::PhysicsRecording>& Recordings() {
    static const std::vector<Bench::PhysicsRecording> recordings = [] {
        std::vector<Bench::PhysicsRecording> out(kSeeds);
        const auto cache = CacheFolder(true);
        for (int i = 0; i < kSeeds; ++i) {
            PlayMatch(static_cast<std::uint64_t>(i + 1), cache, &out[static_cast<std::size_t>(i)]);
        }
        std::filesystem::remove_all(cache);
        return out;
    }();
    return recordings;
}

void MatchGame(benchmark::State& state, bool onTmpfs) {
    Platform::Log::SetLevel("error");
    const auto cache = CacheFolder(onTmpfs);
    int i = 0;
    for (auto _ : state) {
        if (!PlayMatch(static_cast<std::uint64_t>(i++ % kSeeds + 1), cache, nullptr)) {
            state.SkipWithError("the match did not finish");
            break;
        }
    }
    std::filesystem::remove_all(cache);
}

void BM_MatchGame(benchmark::State& state) {
    MatchGame(state, true);
}
BENCHMARK(BM_MatchGame)
    ->Name("Match/game")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same matches with the stores on the temporary folder's disk: the difference to the row above
// is what the stores' durable writes cost there.
void BM_MatchGameCacheOnDisk(benchmark::State& state) {
    MatchGame(state, false);
}
BENCHMARK(BM_MatchGameCacheOnDisk)
    ->Name("MatchCacheOnDisk")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_MatchFloor(benchmark::State& state) {
    Platform::Log::SetLevel("error");
    const auto& recordings = Recordings();
    int i = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const auto& recording = recordings[static_cast<std::size_t>(i++ % kSeeds)];
        Bench::BarePhysics physics(recording);
        physics.PlayAll();
        steps += recording.steps;
    }
    state.counters["lane_steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MatchFloor)
    ->Name("Match/floor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Bulls a side in each of the five lanes for 10, 40 and 200 live bulls.
int PerSide(const benchmark::State& state) {
    return static_cast<int>(state.range(0)) / 10;
}

std::int64_t LiveBodies(Platform::World& world) {
    std::int64_t n = 0;
    for (Platform::PhysicsWorld* pw : world.GetSystem<Platform::PhysicsSystem>()->Worlds()) {
        n += static_cast<std::int64_t>(pw->GetSpace().BodyCount());
    }
    return n;
}

void BM_FrameGame(benchmark::State& state) {
    Platform::Log::SetLevel("error");
    Bench::CrowdedMatch match(PerSide(state));
    const auto bodies = LiveBodies(match.World());
    for (auto _ : state) {
        match.Engine().StepFrame();
    }
    state.counters["bodies"] = static_cast<double>(bodies);
}
BENCHMARK(BM_FrameGame)
    ->Name("Frame/game")
    ->Arg(10)
    ->Arg(40)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The crowded match's bodies as they are when its frames are measured, stepped bare.
void BM_FrameFloor(benchmark::State& state) {
    Platform::Log::SetLevel("error");
    Bench::PhysicsRecording snapshot;
    {
        Bench::CrowdedMatch match(PerSide(state));
        Bench::PhysicsRecorder recorder(snapshot);
        recorder.FixedStep(match.World(), 0.0f);
    }
    std::erase_if(snapshot.ops,
                  [](const Bench::PhysicsOp& op) { return op.kind == Bench::PhysicsOp::Kind::Step; });
    Bench::BarePhysics physics(snapshot);
    physics.PlayAll();
    for (auto _ : state) {
        physics.StepAll();
    }
    state.counters["bodies"] = static_cast<double>(snapshot.maxBodies);
}
BENCHMARK(BM_FrameFloor)
    ->Name("Frame/floor")
    ->Arg(10)
    ->Arg(40)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return Bench::RunWithFloorReport(argc, argv);
}
