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
            // "<what>/<side>[/<arguments>][/iterations:n][/repeats:n][/manual_time]": the pair is
            // named by what and the arguments.
            std::string what = name.substr(0, slash);
            std::string side;
            std::size_t from = slash + 1;
            while (from <= name.size()) {
                const std::size_t to = std::min(name.find('/', from), name.size());
                const std::string part = name.substr(from, to - from);
                if (side.empty()) {
                    side = part;
                } else if (part.find(':') == std::string::npos && part != "manual_time" &&
                           part != "real_time") {
                    what += "/" + part;
                }
                from = to + 1;
            }
            Pair& pair = pairs_[what];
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
