#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/SimOptions.h"

namespace CLI {
class App;
}

namespace HornRush::App {

// `horn-rush sim`: the balance simulator. It plays many matches past the tutorial with the headless
// runner's players in worker processes and prints what happened, overall and per card, optionally
// with card-stat changes written into every worker's game store first, as the rules screen's editor
// writes them.
class SimCommand {
public:
    // The subcommand's raw arguments, turned into SimOptions by Finish.
    struct Arguments {
        SimOptions options;
        std::string mode = "vs-bot";
        std::vector<std::pair<std::string, std::string>> sets;
    };

    // Adds the `sim` subcommand, filling `arguments` when it is parsed.
    static CLI::App* AddTo(CLI::App& app, Arguments& arguments);
    // The checked options, or nullopt with a one-line reason in `error`.
    static std::optional<SimOptions> Finish(const Arguments& arguments, std::string* error);

    // Runs the simulation; the process's exit code: 0, 1 when matches could not be played or files
    // not written, 2 for a card that does not exist.
    static int Run(const SimOptions& options);

    // One worker per core this process may run on.
    static int CoreCount();

private:
    // A worker: plays the matches it is handed, with its cache and data in `dir`.
    static int RunWorker(const SimOptions& options, const std::filesystem::path& dir);
};

}  // namespace HornRush::App
