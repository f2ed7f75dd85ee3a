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

// One set with its durable write, as the caller waits for it: the map changed, the whole file's
// text (ROT47) made and written to a temporary file, flushed to the disk and renamed over the old
// one. Wall time, since most of it is the disk's flush.
void BM_StoreSetInt(benchmark::State& state) {
    auto store = FilledStore();
    int i = 0;
    for (auto _ : state) {
        store->SetInt("player_crown", ++i);
    }
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
