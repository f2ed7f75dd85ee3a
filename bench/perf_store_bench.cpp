// What a store write waits for. The game store rewrites its whole file after every change through
// WriteFileAtomic before the set returns: a temporary file, flushed, renamed over the old one. The two
// ways it can wait are measured here on a file of the game store's size, next to a rename that waits for
// nothing (never used: a crash could leave an empty file behind), which shows what the disk's flush costs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/Files.h"

namespace {

struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/hr-bench-perf-store-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

const std::string kStoreText(520, 'x');  // a profile with its counters and a few card changes

void BM_AtomicReplace(benchmark::State& state) {
    Scratch scratch;
    const auto durability = state.range(0) == 0 ? Platform::Files::Durability::Contents
                                                : Platform::Files::Durability::ContentsAndName;
    for (auto _ : state) {
        Platform::Files::WriteFileAtomic(scratch.dir / "store", kStoreText, durability);
    }
    state.SetLabel(state.range(0) == 0 ? "contents flushed (the store)" : "contents and rename flushed");
}
BENCHMARK(BM_AtomicReplace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReplaceWithoutFlush(benchmark::State& state) {
    Scratch scratch;
    const std::string file = (scratch.dir / "store").string();
    const std::string temp = file + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, kStoreText.data(), kStoreText.size()));
        ::close(fd);
        ::rename(temp.c_str(), file.c_str());
    }
    state.SetLabel("reference only: no flush");
}
BENCHMARK(BM_ReplaceWithoutFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
