#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/MatchmakerCommand.h"
#include "app/SimOptions.h"

namespace HornRush::App {

enum class RunMode { Play, Headless, Screenshot };

// Everything the command line can set. Parsing validates every value, so the rest of the
// program can trust it.
struct CommandLine {
    RunMode mode = RunMode::Play;
    std::string screenshotFile;
    double afterSeconds = 3.0;
    // --size WxH: the screen a screenshot run plays and pictures (a phone's shape, say).
    int screenWidth = 720;
    int screenHeight = 1280;
    std::optional<std::string> cacheDir;
    std::optional<std::string> settingsFile;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> scene;
    bool vsPlayer = false;  // --mode vs-player; vs-bot otherwise
    bool live = false;      // --mode live (or --live-code): the built-in player plays live matches
    // --live-code: "new" makes a friend room (its code is printed), a code joins that room.
    std::optional<std::string> liveCode;
    bool skipTutorial = false;
    int matches = 0;  // 0 = no limit (headless: until stuck or killed)
    std::optional<std::string> name;
    bool designer = false;
    bool debugOverlay = false;  // shown from the first frame (F3 toggles it in a window)
    std::string logLevel = "warn";
    bool logLevelGiven = false;  // the log file takes --log-level when given, info otherwise
    // --replay FILE: play that replay (headless: verify it).
    std::optional<std::string> replayFile;
    // `horn-rush sim …`: the balance simulator instead of the game.
    std::optional<SimOptions> sim;
    // `horn-rush matchmaker`: the pairing service on this server instead of the game.
    std::optional<std::string> matchmakerServer;
};

// The outcome of parsing: either options to run with, or an exit code (help, version, error)
// with the text already printed.
struct ParseOutcome {
    std::optional<CommandLine> options;
    int exitCode = 0;
};

ParseOutcome ParseCommandLine(int argc, char** argv);

}  // namespace HornRush::App
