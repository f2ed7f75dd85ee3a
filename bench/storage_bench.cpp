#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/storage/LocalStorage.h"
#include "game/battle/CardManager.h"
#include "platform/files/Files.h"

namespace {

// A private cache folder so the benchmark never touches a player's profile.
struct ScratchCache {
    ScratchCache() {
        char pattern[] = "/tmp/hr-bench-storage-XXXXXX";
        dir = mkdtemp(pattern);
        Platform::Files::SetCacheDir(dir);
    }
    ~ScratchCache() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

void UseScratchCache() {
    static ScratchCache scratch;
}

// A store of the game's size: the profile, counters and a few card overrides.
std::shared_ptr<Orlo::Core::LocalStorage> FilledStore() {
    UseScratchCache();
    auto store = Orlo::Core::LocalStorage::GetLocalStorage("Horn Rush");
    if (!store->HasKey("key_39")) {
        for (int i = 0; i < 40; ++i) {
            store->SetInt("key_" + std::to_string(i), i);
        }
    }
    return store;
}

// What a hand slot does every frame: the card's mana, store first.
void BM_CardManaRead(benchmark::State& state) {
    FilledStore();
    const auto card = HornRush::CardManager::GetCardById("CDID_3");
    for (auto _ : state) {
        benchmark::DoNotOptimize(card->Mana());
    }
}
BENCHMARK(BM_CardManaRead);

// One set as the game's thread sees it: the map changed, the whole file's text (ROT47) made and
// handed to the write queue, whose thread replaces the file (temporary file, flushed, renamed).
// Sets that follow each other faster than the disk share writes.
void BM_StoreSetInt(benchmark::State& state) {
    auto store = FilledStore();
    int i = 0;
    for (auto _ : state) {
        store->SetInt("player_crown", ++i);
    }
    store->Flush();
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

// One set and the wait until its file is replaced on disk: what a set costs from start to end
// when nothing shares the write, the figure of the disk's flush.
void BM_StoreSetIntUntilWritten(benchmark::State& state) {
    auto store = FilledStore();
    int i = 0;
    for (auto _ : state) {
        store->SetInt("player_crown", ++i);
        store->Flush();
    }
}
BENCHMARK(BM_StoreSetIntUntilWritten)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
