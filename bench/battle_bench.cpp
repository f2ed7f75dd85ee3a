#include <benchmark/benchmark.h>

#include "CrowdedLanes.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace {

using Bench::CrowdedMatch;

// One frame of the crowded match.
void BM_CrowdedMatchFrame(benchmark::State& state) {
    CrowdedMatch match;
    for (auto _ : state) {
        match.Engine().StepFrame();
    }
    state.counters["bulls"] = 40;
}
BENCHMARK(BM_CrowdedMatchFrame)->Unit(benchmark::kMicrosecond);

// What a dragged card asks each time the finger moves: the touch target under the finger, here
// over the middle lane of the crowded match.
void BM_TouchTargetUnderAFinger(benchmark::State& state) {
    CrowdedMatch match;
    const Platform::Vec2 screen = Platform::Camera::Main().WorldToScreen({0.0f, -200.0f});
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::Input::Instance().Raycast(screen));
    }
}
BENCHMARK(BM_TouchTargetUnderAFinger)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
