/*
 * Times a single UI-open event through the analytics tracker, in four cases: records kept in
 * memory or in files, for a new player or one with a long stored history. Setup has to come first,
 * because it points the cache at a scratch folder before MakeVeteran writes to the stores. The
 * folder and the tracking are set up once per process, while the SDK configuration is replaced on
 * every call.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "analytics/tracking/AnalyticsParameterTracking.h"
#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "framework/storage/LocalStorage.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/sdk/MemoryCallLog.h"
#include "platform/sdk/SdkServices.h"

namespace {

using Tracker = Velmora::Analytics::GameAnalyticsEventTracker;
using Counters = Velmora::Analytics::AnalyticsParameterTracking;

// Answers a single game parameter with a fixed value; every other name gets a default-constructed
// one.
Orlo::Core::ParamValue GameSource(const std::string&, const std::string& name) {
    return name == "last_round_result" ? Orlo::Core::ParamValue(std::string("won"))
                                       : Orlo::Core::ParamValue();
}

// A scratch cache folder, the SDKs recording into memory or into their files, and tracking started.
void Setup(bool fileRecords) {
    // The static runs this once, and the process id keeps two simultaneous runs in separate
    // folders.
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("hr-bench-analytics-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        Platform::Files::SetCacheDir(d);
        return d;
    }();
    auto config = Platform::Sdk::SdkServices::DefaultConfig();
    if (!fileRecords) {
        config.log = std::make_shared<Platform::Sdk::MemoryCallLog>();
    }
    Platform::Sdk::SdkServices::Configure(config);
    static bool started = false;
    if (!started) {
        started = true;
        Tracker::StartTracking("Horn Rush", "qhx", &GameSource);
    }
}

// A player of 200 days with a full session-day list: the segment values read the list.
void MakeVeteran() {
    const std::int64_t now = Platform::Clock::UtcMilliseconds() / 1000;
    std::string list = "{\"sess_map\":[";
    for (int i = 0; i < 120; ++i) {
        // Oldest day first: i = 0 is 119 days ago and i = 119 is today, each with the value 3.
        list += i ? "," : "";
        list += "{\"" + Counters::ShortDateText(now - (119 - i) * 86'400) + "\":3}";
    }
    list += "]}";
    for (const std::string product : {"Velmora", "Horn Rush"}) {
        Counters::setFirstLaunchTimeStamp(product, now - 200 * 86'400);
        Orlo::Core::LocalStorage::GetLocalStorage(product)->SetString(Counters::kTotalSess_l7_Key, list);
    }
}

void BM_LogUIOpen(benchmark::State& state) {
    Setup(state.range(0) == 1);
    // Nothing here takes these values out again, so the new-player cases are listed before the
    // veteran ones.
    if (state.range(1) == 1) {
        MakeVeteran();
    }
    auto* memory =
        dynamic_cast<Platform::Sdk::MemoryCallLog*>(Platform::Sdk::SdkServices::Config().log.get());
    std::size_t n = 0;
    for (auto _ : state) {
        Tracker::LogUIOpen("Horn Rush", std::string("screen"), std::string("qhr_main_menu"));
        // Clears after events 4096, 8192 and so on; that cost is timed too, but spread over 4096
        // events.
        if (memory != nullptr && ++n % 4096 == 0) {
            memory->Clear();  // keep the record from growing without bound
        }
    }
}
// Args: {0 memory record / 1 file record, 0 new player / 1 veteran}
BENCHMARK(BM_LogUIOpen)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
