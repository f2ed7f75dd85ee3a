/*
 * Registers the matchmaker subcommand, settles which server address it uses and pairs players
 * until a signal stops it. AddTo ties the command line to an Options, ServerOf turns the parsed
 * Options into a checked address, and Run connects to that address, starts the matchmaker and
 * serves. The two loops in Run watch one stop flag, which the signal handler sets.
 */
#include "app/MatchmakerCommand.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include "game/live/LiveSettings.h"
#include "game/live/Matchmaker.h"
#include "platform/net/NatsConnection.h"

namespace HornRush::App {
namespace {

std::atomic<bool> g_stop{false};

void OnStopSignal(int) {
    g_stop = true;
}

}  // namespace

// CLI11 keeps a reference to options.server and fills it during parsing, so options must outlive
// the parse.
CLI::App* MatchmakerCommand::AddTo(CLI::App& app, Options& options) {
    CLI::App* command = app.add_subcommand("matchmaker", "pair players for live matches on a message server");
    command->add_option("--server", options.server, "nats://HOST:PORT (default: the setting live.server)")
        ->type_name("ADDRESS");
    return command;
}

// The setting has to pass the same check as the flag. error may be null and is written only on
// failure.
std::optional<std::string> MatchmakerCommand::ServerOf(const Options& options, std::string* error) {
    const std::string server = options.server.value_or(Live::LiveSettings::Server());
    if (!Live::LiveSettings::IsServerAddress(server)) {
        if (error != nullptr) {
            *error = "--server must be nats://HOST:PORT, or up to 8 of them separated by commas";
        }
        return std::nullopt;
    }
    return server;
}

int MatchmakerCommand::Run(const std::string& server) {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    Platform::Net::NatsOptions options;
    options.servers = server;
    options.name = "horn-rush matchmaker";
    std::unique_ptr<Platform::Net::NatsConnection> connection;
    // The service may start before the server does; it keeps trying until stopped.
    bool told = false;
    while (!connection && !g_stop) {
        std::string error;
        connection = Platform::Net::NatsConnection::Connect(options, &error);
        if (!connection) {
            if (!told) {
                std::cerr << "horn-rush matchmaker: no server at " << server << " (" << error
                          << "); retrying\n";
                told = true;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    // Only a stop signal ends the loop above without a connection, so this is a normal exit.
    if (!connection) {
        return 0;
    }
    Live::Matchmaker matchmaker(*connection);
    if (!matchmaker.Start()) {
        std::cerr << "horn-rush matchmaker: the server at " << server
                  << " has no JetStream (start it with -js)\n";
        return 1;
    }
    std::cout << "horn-rush matchmaker: serving " << server << std::endl;
    // The flag is read between calls, so a signal that arrives during Serve takes effect once it
    // returns.
    while (!g_stop) {
        matchmaker.Serve(100);
    }
    std::cout << "horn-rush matchmaker: stopped after " << matchmaker.Pairs() << " pairs" << std::endl;
    return 0;
}

}  // namespace HornRush::App
