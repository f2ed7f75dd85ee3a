// Framework costs on the main loop: frames with many jobs stepping their routines, the
// dispatcher running its one action per frame while other threads queue, an HTTP poll with
// nothing in flight, and ContainsTerm on a pattern that would backtrack exponentially.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/jobs/Dispatcher.h"
#include "framework/jobs/Job.h"
#include "framework/jobs/JobManager.h"
#include "framework/util/UtilText.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Routine.h"
#include "platform/scene/World.h"

namespace {

Platform::Routine EveryFrame() {
    for (;;) {
        co_await Platform::NextFrame{};
    }
}

Platform::Routine Waiting() {
    for (;;) {
        co_await Platform::WaitForSeconds{1000.0f};
    }
}

// One frame of a world hosting `jobs` jobs; half step every frame, half wait in game time.
void BM_FrameWithJobs(benchmark::State& state) {
    Platform::World world;
    std::vector<std::shared_ptr<Orlo::Core::Job>> jobs;
    for (int i = 0; i < state.range(0); ++i) {
        jobs.push_back(Orlo::Core::Job::Create(i % 2 == 0 ? EveryFrame() : Waiting()));
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithJobs)->Arg(10)->Arg(100)->Arg(1000);

void BM_DispatcherFrame(benchmark::State& state) {
    Platform::World world;
    Orlo::Core::JobManager::Instance();
    auto& dispatcher = Orlo::Core::Dispatcher::Instance();
    int ran = 0;
    for (auto _ : state) {
        dispatcher.ToMainThread([&ran] { ++ran; });
        world.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_DispatcherFrame);

void BM_HttpPollIdle(benchmark::State& state) {
    Platform::Net::HttpClient client;
    for (auto _ : state) {
        benchmark::DoNotOptimize(client.Poll());
    }
}
BENCHMARK(BM_HttpPollIdle);

void BM_ContainsTermHostile(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
    for (auto _ : state) {
        benchmark::DoNotOptimize(Orlo::Util::ContainsTerm(text, "(a+)+b"));
    }
}
BENCHMARK(BM_ContainsTermHostile)->Arg(64)->Arg(100000);

void BM_ContainsTermPlain(benchmark::State& state) {
    const std::string text = "The big red bull pushes the blue one back down the lane";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Orlo::Util::ContainsTerm(text, "blue"));
    }
}
BENCHMARK(BM_ContainsTermPlain);

}  // namespace

BENCHMARK_MAIN();
