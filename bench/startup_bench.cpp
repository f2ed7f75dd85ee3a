// Whole programs against their floors, side by side in one run: a window's start to its first
// presented frame (needs a display: run under xvfb-run), a --screenshot of the splash and of the
// menu, and the simulator with one worker per core (and with four) against the same matches with
// one worker, divided by the workers (so game / floor is one over the parallel efficiency). Each is timed
// from the exec to the program's exit, or to the "First frame presented" line on its stderr.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FloorReport.h"

extern char** environ;

namespace {

constexpr const char* kFirstFrame = "First frame presented";

struct Timing {
    double seconds = -1.0;    // wall clock
    double cpuSeconds = 0.0;  // user and system time of the program and the children it waited for
};

// Seconds from the exec to the exit (0 status wanted), or to the first stderr line holding
// `marker`, when one is given (the program is then killed). Negative when it failed or took
// longer than a minute.
Timing TimeProgram(std::vector<std::string> args, const std::string& marker = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return {};
    }
    double seen = -1.0;
    std::string text;
    const auto deadline = start + std::chrono::seconds(60);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{pipeFds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;  // the program closed stderr: it has ended
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (!marker.empty() && text.find(marker) != std::string::npos) {
            seen = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (marker.empty() && std::chrono::steady_clock::now() >= deadline) {
        ::kill(pid, SIGKILL);
    }
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    Timing timing;
    timing.cpuSeconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    if (!marker.empty()) {
        timing.seconds = seen;
        return timing;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timing.seconds = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1.0;
    return timing;
}

std::string Scratch(const std::string& name) {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return (base / ("horn-rush-startup-" + std::to_string(::getpid()) + "-" + name)).string();
}

// Times the program once per iteration, after one run that is not timed (it fills the cache
// folder and the page cache, so every timed run is a warm start); `divide` spreads one run over
// that many workers. "cpu_ms" is the CPU time of a whole run, workers included, never divided.
void Measure(benchmark::State& state, const std::vector<std::string>& args, const std::string& marker,
             double divide = 1.0) {
    if (TimeProgram(args, marker).seconds < 0.0) {
        state.SkipWithError("the program failed, or its line never came");
    }
    double cpu = 0.0;
    for (auto _ : state) {
        const Timing timing = TimeProgram(args, marker);
        if (timing.seconds < 0.0) {
            state.SkipWithError("the program failed, or its line never came");
            break;
        }
        state.SetIterationTime(timing.seconds / divide);
        cpu += timing.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(Scratch("cache"));
}

bool HasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr) {
        state.SkipWithError("no display (run under xvfb-run)");
        return false;
    }
    return true;
}

void BM_FirstFrameFloor(benchmark::State& state) {
    if (HasDisplay(state)) {
        Measure(state, {HR_FLOOR_FIRST_FRAME}, kFirstFrame);
    }
}
void BM_FirstFrameGame(benchmark::State& state) {
    if (HasDisplay(state)) {
        Measure(state, {HR_GAME_EXECUTABLE, "--log-level", "info", "--cache-dir", Scratch("cache")},
                kFirstFrame);
    }
}
void BM_ScreenshotFloor(benchmark::State& state) {
    Measure(state, {HR_FLOOR_SCREENSHOT, Scratch("floor.png")}, {});
    std::filesystem::remove(Scratch("floor.png"));
}
void BM_ScreenshotSplashGame(benchmark::State& state) {
    Measure(state,
            {HR_GAME_EXECUTABLE, "--screenshot", Scratch("splash.png"), "--after", "0.3", "--cache-dir",
             Scratch("cache")},
            {});
    std::filesystem::remove(Scratch("splash.png"));
}
void BM_ScreenshotMenuGame(benchmark::State& state) {
    Measure(state,
            {HR_GAME_EXECUTABLE, "--screenshot", Scratch("menu.png"), "--scene", "HR_MainMenu",
             "--skip-tutorial", "--after", "0.3", "--cache-dir", Scratch("cache")},
            {});
    std::filesystem::remove(Scratch("menu.png"));
}

constexpr const char* kSimMatches = "150";
// The cores this process may run on, as `sim` counts them for its default worker count.
int Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
// The argument is the number of workers: one per core, and four, which still means something
// when other work shares the machine.
void BM_SimFloor(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    Measure(state, {HR_GAME_EXECUTABLE, "sim", "--matches", kSimMatches, "--jobs", "1"}, {}, workers);
}
void BM_SimGame(benchmark::State& state) {
    Measure(state,
            {HR_GAME_EXECUTABLE, "sim", "--matches", kSimMatches, "--jobs", std::to_string(state.range(0))},
            {});
}

#define HR_PROCESS_BENCH(fn, name, iterations) \
    BENCHMARK(fn)                              \
        ->Name(name)                           \
        ->UseManualTime()                      \
        ->Unit(benchmark::kMillisecond)        \
        ->Iterations(iterations)               \
        ->Repetitions(3)                       \
        ->ReportAggregatesOnly(true)

HR_PROCESS_BENCH(BM_FirstFrameFloor, "FirstFrame/floor", 5);
HR_PROCESS_BENCH(BM_FirstFrameGame, "FirstFrame/game", 5);
HR_PROCESS_BENCH(BM_ScreenshotFloor, "ScreenshotSplash/floor", 5);
HR_PROCESS_BENCH(BM_ScreenshotSplashGame, "ScreenshotSplash/game", 5);
HR_PROCESS_BENCH(BM_ScreenshotFloor, "ScreenshotMenu/floor", 5);
HR_PROCESS_BENCH(BM_ScreenshotMenuGame, "ScreenshotMenu/game", 5);
HR_PROCESS_BENCH(BM_SimFloor, "Sim/floor", 1)->Arg(Cores())->Arg(4);
HR_PROCESS_BENCH(BM_SimGame, "Sim/game", 1)->Arg(Cores())->Arg(4);

}  // namespace

int main(int argc, char** argv) {
    return Bench::RunWithFloorReport(argc, argv);
}
