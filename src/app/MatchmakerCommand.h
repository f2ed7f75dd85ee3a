#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace HornRush::App {

// `horn-rush matchmaker`: the pairing service for live matches. Any number may run against one
// server (or cluster); they share the waiting list through it.
class MatchmakerCommand {
public:
    struct Options {
        std::optional<std::string> server;  // else the settings' live.server
    };

    static CLI::App* AddTo(CLI::App& app, Options& options);
    // The address to serve, or nullopt with a one-line reason.
    static std::optional<std::string> ServerOf(const Options& options, std::string* error);
    // Serves until SIGINT or SIGTERM; the process's exit code (1 when the server cannot be used).
    static int Run(const std::string& server);
};

}  // namespace HornRush::App
