// What the debug overlay costs a crowded match (every lane full of pushing bulls): a headless frame
// (the engine's step, which times the frame only while the overlay shows) and a software-drawn
// 720 x 1280 frame, each with no overlay, the overlay hidden and the overlay shown. Hidden should
// cost nothing measurable against none.
#include <benchmark/benchmark.h>

#include "CrowdedLanes.h"
#include "game/battle/BattleDebugCounters.h"
#include "platform/app/DebugOverlay.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"

namespace {

enum Overlay { kNone = 0, kHidden = 1, kShown = 2 };

// The crowded match with the battle's counters on its overlay, shown for kShown.
struct OverlaidMatch {
    explicit OverlaidMatch(benchmark::State& state) : shown(state.range(0) == kShown) {
        Platform::Log::SetLevel("error");
        overlay.SetCounterSource(&counters);
        overlay.SetVisible(shown);
        state.SetLabel(state.range(0) == kNone ? "no overlay" : shown ? "overlay shown" : "overlay hidden");
    }
    bool shown;
    Bench::CrowdedMatch match;
    HornRush::BattleDebugCounters counters;
    Platform::DebugOverlay& overlay = match.Engine().Overlay();
};

void BM_CrowdedHeadlessFrame(benchmark::State& state) {
    OverlaidMatch m(state);
    for (auto _ : state) {
        m.match.Engine().StepFrame();
    }
}
// No overlay and hidden are the same code path for a headless frame: one flag check.
BENCHMARK(BM_CrowdedHeadlessFrame)->Arg(kHidden)->Arg(kShown)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_CrowdedDrawnFrame(benchmark::State& state) {
    OverlaidMatch m(state);
    Bench::CrowdedMatch& match = m.match;
    match.World().SetDrawn(true);
    Platform::DebugOverlay* drawn = state.range(0) == kNone ? nullptr : &m.overlay;
    auto renderer = Platform::Renderer::CreateOffscreen(720, 1280);
    Platform::Camera camera = Platform::Camera::Main();
    camera.SetScreenSize(720, 1280);
    Platform::SceneRenderer scene;
    scene.RenderFrame(*renderer, match.World(), camera, Platform::SceneRenderer::kClearColor, drawn);
    for (auto _ : state) {
        state.PauseTiming();
        match.Engine().StepFrame();
        state.ResumeTiming();
        scene.RenderFrame(*renderer, match.World(), camera, Platform::SceneRenderer::kClearColor, drawn);
    }
    state.counters["overlay_calls"] = m.overlay.LastDrawCalls();
}
BENCHMARK(BM_CrowdedDrawnFrame)
    ->Arg(kNone)
    ->Arg(kHidden)
    ->Arg(kShown)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
