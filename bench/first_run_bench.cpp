// A new player's whole first run as the headless game plays it: a fresh profile starts at the
// splash, plays the two tutorial matches (following the hand's hints), names itself in the picker
// and plays one match against the computer. The same seed every time: the flow of
// `horn-rush --headless --matches 3 --seed 7` on a fresh cache folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessPilot.h"
#include "framework/storage/LocalStorage.h"
#include "game/shell/PlayerProfile.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"

namespace {

void BM_FirstRunThreeMatches(benchmark::State& state) {
    const auto root =
        std::filesystem::temp_directory_path() / ("horn-rush-first-run-" + std::to_string(::getpid()));
    Platform::Log::SetLevel("error");
    int run = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new installation each time: an empty cache folder, stores read afresh, the round state
        // a new process starts with.
        const auto cache = root / std::to_string(run++);
        Orlo::Core::LocalStorage::ResetInstances();
        HornRush::PlayerProfile::isAIMode = false;
        HornRush::PlayerProfile::round_type = "vs_bot";
        HornRush::PlayerProfile::round_start_type = "new";
        state.ResumeTiming();

        HornRush::App::CommandLine options;
        options.mode = HornRush::App::RunMode::Headless;
        options.matches = 3;
        options.seed = 7;
        options.cacheDir = cache.string();
        std::ostringstream lines;
        HornRush::App::GameApp app(options, lines);
        if (app.Prepare() != 0 || app.Run() != 0 || app.Pilot()->Records().size() != 3) {
            state.SkipWithError("the first run did not finish its three matches");
            break;
        }
        frames += app.Engine().Frames();
    }
    state.counters["frames_per_run"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_FirstRunThreeMatches)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
