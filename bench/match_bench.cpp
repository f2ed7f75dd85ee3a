// One whole match against the computer as the headless game plays it: the match scene loads, the
// built-in player plays blue through injected touches, the computer plays red, and the run ends when
// the match's line is written. Each iteration is a new seed, so the matches differ as real ones do.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessPilot.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"

namespace {

void BM_HeadlessMatchAgainstComputer(benchmark::State& state) {
    const auto cache =
        std::filesystem::temp_directory_path() / ("horn-rush-bench-" + std::to_string(::getpid()));
    Platform::Log::SetLevel("error");
    std::uint64_t seed = 1;
    std::int64_t frames = 0;
    for (auto _ : state) {
        HornRush::App::CommandLine options;
        options.mode = HornRush::App::RunMode::Headless;
        options.scene = "HR_InGame";
        options.skipTutorial = true;
        options.matches = 1;
        options.seed = seed++;
        options.cacheDir = cache.string();
        std::ostringstream lines;
        HornRush::App::GameApp app(options, lines);
        if (app.Prepare() != 0 || app.Run() != 0 || app.Pilot()->Records().size() != 1) {
            state.SkipWithError("the match did not finish");
            break;
        }
        frames += app.Engine().Frames();
    }
    state.counters["frames_per_match"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(cache);
}
BENCHMARK(BM_HeadlessMatchAgainstComputer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
