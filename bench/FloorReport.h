#pragma once

// A console reporter that also prints, after the runs, one line per pair of benchmarks named
// "<what>/floor" and "<what>/game": floor, game and their ratio, from the medians of one run, and
// the CPU time of each side when the benchmarks count it ("cpu_ms"). A pair whose floor is the
// same work spread over more workers ("Sim...") also gets its parallel efficiency, floor / game.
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
            const auto cpu = run.counters.find("cpu_ms");
            const double cpuMs = cpu != run.counters.end() ? cpu->second.value : 0.0;
            if (side == "floor") {
                pair.floor = run.GetAdjustedRealTime();
                pair.floorCpuMs = cpuMs;
            } else if (side == "game") {
                pair.game = run.GetAdjustedRealTime();
                pair.gameCpuMs = cpuMs;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %14s %14s %8s\n", "what", "floor", "game", "ratio");
        for (const auto& [what, pair] : pairs_) {
            if (pair.floor <= 0.0 || pair.game <= 0.0) {
                continue;
            }
            std::printf("%-28s %11.3f %-2s %11.3f %-2s %7.2fx", what.c_str(), pair.floor, pair.unit.c_str(),
                        pair.game, pair.unit.c_str(), pair.game / pair.floor);
            if (pair.floorCpuMs > 0.0 && pair.gameCpuMs > 0.0) {
                std::printf("   CPU %.1f / %.1f ms a run", pair.floorCpuMs, pair.gameCpuMs);
            }
            if (what.rfind("Sim", 0) == 0) {
                std::printf("   parallel efficiency %.2f", pair.floor / pair.game);
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }

private:
    struct Pair {
        double floor = 0.0;
        double game = 0.0;
        double floorCpuMs = 0.0;
        double gameCpuMs = 0.0;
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
