#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "game/battle/BattleDebugCounters.h"

namespace Platform {
class Engine;
class WindowPresenter;
class World;
}  // namespace Platform

namespace HornRush::App {

class HeadlessPilot;

// The whole program behind main(): applies the command line (cache folder, settings, seed,
// profile shortcuts, round state), builds the world with its systems and scenes, and runs it in
// the chosen mode. Scenario tests and benchmarks use it too, so they run exactly what players run.
class GameApp {
public:
    // Match lines of a headless run go to `out`.
    explicit GameApp(CommandLine options);
    GameApp(CommandLine options, std::ostream& out);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Everything before the first frame. Returns 0, or the exit code of a failure whose one-line
    // message has been written to stderr.
    int Prepare();
    // Runs the mode until its end and returns the process's exit code. In a web page play mode
    // returns at once while the browser runs the frames; the app must then live on.
    int Run();

    Platform::World& World() { return *world_; }
    Platform::Engine& Engine() { return *engine_; }
    // The built-in players and the match recorder (headless and screenshot modes).
    HeadlessPilot* Pilot() { return pilot_; }

    // The scene the run starts in: --scene, else the splash.
    std::string StartScene() const;

    // The round state the main menu's button for the mode sets, for a run that starts in the
    // match scene directly.
    static void ApplyRoundState(bool vsPlayer);

private:
    // The log file in the data folder: three files of at most 1 MiB each.
    static constexpr std::size_t kLogFileBytes = 1024 * 1024;
    static constexpr std::size_t kLogFiles = 3;

    // The rotating log file and the crash handlers, both in the data folder; names the last
    // crash report once when the previous run left one.
    void StartLogFileAndCrashReports() const;
    int RunPlay();
    int RunHeadless();
    int RunScreenshot();

    CommandLine options_;
    std::ostream& out_;
    HornRush::BattleDebugCounters battleCounters_;  // read by the engine's overlay: outlives it
    std::unique_ptr<Platform::World> world_;
    std::unique_ptr<Platform::Engine> engine_;
    std::unique_ptr<Platform::WindowPresenter> presenter_;  // play mode
    HeadlessPilot* pilot_ = nullptr;
    bool prepared_ = false;
    int replayMatch_ = 1;
};

}  // namespace HornRush::App
