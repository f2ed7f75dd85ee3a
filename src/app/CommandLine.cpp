#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/log/Log.h"

namespace HornRush::App {

ParseOutcome ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    CLI::App app{"Horn Rush — a lane-battle game of bulls, cards and crowns."};
    app.set_version_flag("--version", std::string("horn-rush ") + HR_VERSION);

    bool headless = false;
    std::string screenshot;
    std::string mode = "vs-bot";
    app.add_flag("--headless", headless, "run the real scenes with no window and no sound, at full speed");
    app.add_option("--screenshot", screenshot, "run headless, then write a PNG of the screen to FILE")
        ->type_name("FILE");
    app.add_option("--after", cl.afterSeconds, "game seconds to run before the screenshot")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--cache-dir", cl.cacheDir, "where the profile and caches live")->type_name("DIR");
    app.add_option("--settings", cl.settingsFile, "a JSON settings file")->check(CLI::ExistingFile);
    app.add_option("--seed", cl.seed, "seed for a reproducible headless run");
    app.add_option("--scene", cl.scene, "start in this scene instead of the splash")
        ->check(CLI::IsMember({"Splash", "HR_Splash", "HR_MainMenu", "HR_InGame", "EngineShowcase"}));
    app.add_option("--mode", mode, "vs-bot or vs-player")->check(CLI::IsMember({"vs-bot", "vs-player"}));
    app.add_flag("--skip-tutorial", cl.skipTutorial, "mark the profile's tutorial as finished first");
    app.add_option("--matches", cl.matches, "headless: stop after N finished matches")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--name", cl.name, "headless: the name the built-in player types into the picker");
    app.add_flag("--designer", cl.designer, "show the card-stat editing buttons on the rules screen");
    app.add_option("--log-level", cl.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "horn-rush: " << e.what() << " (see --help)\n";
        return {std::nullopt, 2};
    }
    if (headless && !screenshot.empty()) {
        std::cerr << "horn-rush: --headless and --screenshot exclude each other (see --help)\n";
        return {std::nullopt, 2};
    }
    if (!screenshot.empty()) {
        cl.mode = RunMode::Screenshot;
        cl.screenshotFile = screenshot;
    } else if (headless) {
        cl.mode = RunMode::Headless;
    }
    cl.vsPlayer = mode == "vs-player";
    Platform::Log::SetLevel(cl.logLevel);
    return {cl, 0};
}

}  // namespace HornRush::App
