// The card catalogue's load as the first use in a process makes it: the cache copy looked for, the
// packaged resource read and parsed, and a Card built for every entry. Goal: at most 2 ms.
#include <benchmark/benchmark.h>

#include "game/battle/CardManager.h"

namespace {

void BM_CardCatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        // Forget the instance: the next use creates and loads a new one.
        HornRush::CardManager::Instance()->Clear();
        benchmark::DoNotOptimize(HornRush::CardManager::AllCards()->size());
    }
}
BENCHMARK(BM_CardCatalogueLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
