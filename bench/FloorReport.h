#pragma once

// A console reporter that also prints, after the runs, one line per pair of benchmarks named
// "<what>/floor" and "<what>/game": floor, game and their ratio, from the medians of one run.
// Header-only: the floor benchmark programs include it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Bench {

class FloorReport final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            std::string name = run.run_name.str();
            const auto slash = name.find('/');
            if (slash == std::string::npos) {
                continue;
            }
            // "<what>/<side>[/<arguments>][/repeats:n]": the pair is named without its side.
            std::string rest = name.substr(slash + 1);
            const std::string side = rest.substr(0, rest.find('/'));
            rest = rest.find('/') == std::string::npos ? std::string() : rest.substr(rest.find('/'));
            if (const auto repeats = rest.find("/repeats:"); repeats != std::string::npos) {
                rest.erase(repeats);
            }
            Pair& pair = pairs_[name.substr(0, slash) + rest];
            pair.unit = benchmark::GetTimeUnitString(run.time_unit);
            if (side == "floor") {
                pair.floor = run.GetAdjustedRealTime();
            } else if (side == "game") {
                pair.game = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %14s %14s %8s\n", "what", "floor", "game", "ratio");
        for (const auto& [what, pair] : pairs_) {
            if (pair.floor > 0.0 && pair.game > 0.0) {
                std::printf("%-28s %11.3f %-2s %11.3f %-2s %7.2fx\n", what.c_str(), pair.floor,
                            pair.unit.c_str(), pair.game, pair.unit.c_str(), pair.game / pair.floor);
            }
        }
        std::fflush(stdout);
    }

private:
    struct Pair {
        double floor = 0.0;
        double game = 0.0;
        std::string unit;
    };
    std::map<std::string, Pair> pairs_;
};

inline int RunWithFloorReport(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FloorReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}

}  // namespace Bench
