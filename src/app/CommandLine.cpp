/*
 * Turns the program's arguments into a CommandLine, or into an exit code after a message. CLI11
 * parses first, with validators judging single values; the sim and matchmaker subcommands then
 * finish on their own and return early. For a game run, checks on combinations of flags come next,
 * then those on paths, the name and the settings file, and only after them are the run mode and
 * match kind filled in. Error messages go through Fail, which prints one line and yields exit code
 * 2, and the table of allowed values supplies their endings.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <string_view>
#include <system_error>

#include "app/GameSettings.h"
#include "app/SimCommand.h"
#include "framework/storage/Settings.h"
#include "game/live/LiveText.h"
#include "game/shell/PlayerNameRule.h"
#include "platform/log/Log.h"

namespace HornRush::App {
namespace {

// What each flag accepts, said once for every way its value can be wrong.
const std::map<std::string, std::string, std::less<>>& Allowed() {
    // Built once, on first use. FailParse searches it by flag and FlagError looks entries up
    // directly, so a flag's key here must match its spelling in add_option.
    static const std::map<std::string, std::string, std::less<>> allowed = {
        {"--screenshot", "a PNG file to write, in a folder that exists"},
        {"--after", "game seconds from 0 to 3600"},
        {"--size", "WIDTHxHEIGHT in pixels, each from 240 to 4096 (default 720x1280)"},
        {"--cache-dir", "a folder (made when missing)"},
        {"--settings", "a JSON settings file (see the README for its keys)"},
        {"--seed", "a whole number from 0 to 18446744073709551615"},
        {"--scene", "Splash, HR_Splash, HR_MainMenu, HR_InGame or EngineShowcase"},
        {"--mode", "vs-bot, vs-player or live"},
        {"--live-code", "new, or a room code of 6 letters and digits"},
        {"--matches", "a whole number from 1 to 1000000"},
        {"--name",
         "a name the picker accepts: 3 to 16 characters of UTF-8 the game's fonts can show, no control "
         "characters"},
        {"--log-level", "trace, debug, info, warn, error, critical or off"},
    };
    return allowed;
}

// One line, whatever the bad value held: control bytes are written as \xNN.
int Fail(const std::string& message) {
    std::string line;
    for (const char c : message) {
        // Plain char may be signed, which would make the bytes of UTF-8 letters negative and so
        // below 0x20. As unsigned values they are 0x80 or more and pass through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            line += "\\x";
            // High half first, then low: a newline, 0x0A, becomes \x0a.
            line += kHex[u >> 4];
            line += kHex[u & 0xF];
        } else {
            line += c;
        }
    }
    std::cerr << "horn-rush: " << line << " (see --help)\n";
    return 2;
}

// CLI11 names the flag at the start of its message; add what the flag accepts.
int FailParse(const std::string& what) {
    for (const auto& [flag, allowed] : Allowed()) {
        // The character after the match must end the flag's name, so a flag cannot claim the
        // message of a longer one that begins the same way. A flag with no entry in the table,
        // such as --replay, gets CLI11's message as it is.
        if (what.rfind(flag, 0) == 0 && (what.size() == flag.size() || what[flag.size()] == ':' ||
                                         what[flag.size()] == ' ' || what[flag.size()] == '=')) {
            return Fail(what + "; allowed: " + allowed);
        }
    }
    return Fail(what);
}

// The flag must have an entry in Allowed(), since at() throws for a missing key.
std::string FlagError(const std::string& flag, const std::string& problem) {
    return flag + ": " + problem + "; allowed: " + Allowed().at(flag);
}

// "390x844": two whole numbers of pixels, each in the range a screen can have.
bool ParseSize(std::string_view text, int& width, int& height) {
    constexpr int kSmallest = 240;
    constexpr int kLargest = 4096;
    // The split is at the first x, so "720x1280x2" leaves "1280x2" as the height, which the reader
    // refuses.
    const auto x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    const auto read = [](std::string_view part, int& value) {
        // from_chars stops quietly at the first character it can't use, so the end must be
        // compared too: "720px" reads 720 but stops short. It takes no leading space or plus sign,
        // and a negative number parses but fails the range.
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && ec == std::errc() && end == part.data() + part.size() && value >= kSmallest &&
               value <= kLargest;
    };
    int w = 0;
    int h = 0;
    if (!read(text.substr(0, x), w) || !read(text.substr(x + 1), h)) {
        return false;
    }
    // Written only once both halves are good, so a refused size leaves the caller's values as they
    // were.
    width = w;
    height = h;
    return true;
}

}  // namespace

// On success the outcome holds the filled CommandLine and 0; otherwise it holds no command line
// and the code to exit with. That covers help and version as well, which are not errors but still
// end the program.
ParseOutcome ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    CLI::App app{"Horn Rush — a lane-battle game of bulls, cards and crowns."};
    app.set_version_flag("--version", std::string("horn-rush ") + HR_VERSION);

    bool headless = false;
    std::string screenshot;
    // Kept as text until the end, where it becomes the vsPlayer and live fields. Because it has a
    // default, code that must know whether the user gave --mode asks app.count instead.
    std::string mode = "vs-bot";
    app.add_flag("--headless", headless, "run the real scenes with no window and no sound, at full speed");
    app.add_option("--screenshot", screenshot, "run headless, then write a PNG of the screen to FILE")
        ->type_name("FILE");
    // CLI::Range lets NaN through (every comparison with it is false), so the range is checked here.
    app.add_option("--after", cl.afterSeconds, "game seconds to run before the screenshot")
        ->check(CLI::Validator(
            [](std::string& text) {
                // Receives how many characters stod consumed. For "5s" that is 1 of 2, so the
                // value is refused rather than read as 5. An empty string in return is how a
                // validator accepts a value.
                std::size_t used = 0;
                double v = 0;
                try {
                    // Throws for text that is no number and for one too large for a double; both
                    // exceptions derive from std::exception and end in the same message.
                    v = std::stod(text, &used);
                } catch (const std::exception&) {
                    return std::string("Value " + text + " is not a number");
                }
                if (used != text.size() || !std::isfinite(v) || v < 0 || v > 3600) {
                    return std::string("Value " + text + " not in range 0 to 3600");
                }
                return std::string();
            },
            "SECONDS"));
    std::string size;
    app.add_option("--size", size, "screenshot: the screen's size in pixels, WIDTHxHEIGHT")->type_name("WxH");
    app.add_option("--cache-dir", cl.cacheDir, "where the profile and caches live")->type_name("DIR");
    app.add_option("--settings", cl.settingsFile, "a JSON settings file")->check(CLI::ExistingFile);
    // Digits only (CLI11 would otherwise read "-1" as the largest seed), and no more than 64 bits.
    app.add_option("--seed", cl.seed, "seed for a reproducible headless run")
        ->check(CLI::Validator(
            [](std::string& text) {
                const bool digits =
                    !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
                if (!digits) {
                    return std::string("Value " + text + " is not a whole number");
                }
                std::uint64_t value = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                // With digits assured, what can still fail is the size: 18446744073709551616, one
                // past the largest 64-bit value, is reported as out of range.
                if (ec != std::errc() || end != text.data() + text.size()) {
                    return std::string("Value " + text + " is past the largest seed");
                }
                return std::string();
            },
            "N"));
    app.add_option("--scene", cl.scene, "start in this scene instead of the splash")
        ->check(CLI::IsMember({"Splash", "HR_Splash", "HR_MainMenu", "HR_InGame", "EngineShowcase"}));
    app.add_option("--mode", mode, "vs-bot, vs-player or live")
        ->check(CLI::IsMember({"vs-bot", "vs-player", "live"}));
    app.add_option(
           "--live-code", cl.liveCode,
           "headless: play a friend room, 'new' to make one (its code is printed) or its code to join")
        ->type_name("CODE")
        ->check([](const std::string& text) {
            // Only judges the text, as it receives it const; the normalised form is stored near
            // the end of this function.
            return text == "new" || !Live::LiveText::NormaliseRoomCode(text).empty()
                       ? std::string()
                       : std::string("'" + text + "' is not a room code");
        });
    app.add_flag("--skip-tutorial", cl.skipTutorial, "mark the profile's tutorial as finished first");
    app.add_option("--matches", cl.matches, "headless: stop after N finished matches")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--name", cl.name, "headless: the name the built-in player types into the picker");
    app.add_flag("--designer", cl.designer, "show the card-stat editing buttons on the rules screen");
    app.add_flag("--debug-overlay", cl.debugOverlay,
                 "show the frame-time overlay from the start (F3 toggles it)");
    app.add_option("--log-level", cl.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    app.add_option("--replay", cl.replayFile, "play a replay file; headless, check it is the same match")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    // Both option structs are filled during app.parse, so they have to stay alive until then and
    // are read only after it.
    SimCommand::Arguments simArguments;
    CLI::App* sim = SimCommand::AddTo(app, simArguments);
    MatchmakerCommand::Options matchmakerOptions;
    CLI::App* matchmaker = MatchmakerCommand::AddTo(app, matchmakerOptions);

    try {
        // Help and version requests arrive as exceptions too. Their types derive from ParseError,
        // so their handlers must stand before the general one, or asking for help would be
        // reported as a failure.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // exit prints the help text and returns the matching exit code, which is 0 for help.
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, FailParse(e.what())};
    }
    // Returns before the checks below, which concern game runs; sim arguments are judged by
    // Finish, whose error text goes to Fail.
    if (sim->parsed()) {
        std::string error;
        cl.sim = SimCommand::Finish(simArguments, &error);
        if (!cl.sim) {
            return {std::nullopt, Fail(error)};
        }
        Platform::Log::SetLevel(cl.logLevel);
        return {cl, 0};
    }
    if (matchmaker->parsed()) {
        std::string error;
        // The whole file is checked before LoadFile takes anything from it, and ServerOf is called
        // only after loading. A game run differs: further down its file is checked but not loaded.
        if (cl.settingsFile && !GameSettings::Schema().CheckFile(*cl.settingsFile, &error)) {
            return {std::nullopt, Fail("--settings: " + error)};
        }
        if (cl.settingsFile && !Orlo::Core::Settings::LoadFile(*cl.settingsFile, &error)) {
            return {std::nullopt, Fail("--settings: " + error)};
        }
        cl.matchmakerServer = MatchmakerCommand::ServerOf(matchmakerOptions, &error);
        if (!cl.matchmakerServer) {
            return {std::nullopt, Fail(error)};
        }
        Platform::Log::SetLevel(cl.logLevel);
        return {cl, 0};
    }
    if (headless && app.count("--screenshot") > 0) {
        return {std::nullopt, Fail("--headless and --screenshot exclude each other")};
    }
    // Play mode means neither --headless nor --screenshot was given. Counting the flag rather than
    // testing its text means that an empty file name still counts as a screenshot run and reaches
    // the file name check below.
    const bool playMode = !headless && app.count("--screenshot") == 0;
    for (const char* flag : {"--after", "--size"}) {
        if (app.count(flag) > 0 && app.count("--screenshot") == 0) {
            return {std::nullopt, Fail(std::string(flag) + " only applies to a --screenshot run")};
        }
    }
    if (!size.empty() && !ParseSize(size, cl.screenWidth, cl.screenHeight)) {
        return {std::nullopt, Fail(FlagError("--size", "'" + size + "' is not a size"))};
    }
    for (const char* flag : {"--matches", "--name", "--live-code"}) {
        if (playMode && app.count(flag) > 0) {
            return {std::nullopt,
                    Fail(std::string(flag) + " only applies to --headless and --screenshot runs")};
        }
    }
    // The value is tested here, not the count, because --mode itself is allowed in play mode and
    // only live is refused.
    if (playMode && mode == "live") {
        return {std::nullopt, Fail("--mode live only applies to --headless and --screenshot runs")};
    }
    // A match is live in two ways, by --mode live or by --live-code alone, so both are tested.
    if ((mode == "live" || app.count("--live-code") > 0) && cl.scene && *cl.scene == "HR_InGame") {
        return {std::nullopt,
                Fail("--scene HR_InGame does not go with a live match: it starts from a pairing")};
    }
    // The count matters because mode reads "vs-bot" even when the flag is absent: --live-code
    // alone is accepted, while --live-code with an explicit --mode vs-bot is refused.
    if (app.count("--live-code") > 0 && app.count("--mode") > 0 && mode != "live") {
        return {std::nullopt, Fail("--live-code plays a live match; it does not go with --mode " + mode)};
    }
    // The replay says which match it is.
    for (const char* flag : {"--scene", "--mode", "--matches", "--live-code"}) {
        if (cl.replayFile && app.count(flag) > 0) {
            return {std::nullopt,
                    Fail(std::string(flag) + " does not go with --replay: the replay sets the match")};
        }
    }
    // Passing an error_code keeps the filesystem calls from throwing. Its value isn't read,
    // because a failed query simply answers false.
    std::error_code ec;
    if (app.count("--screenshot") > 0) {
        const std::filesystem::path file(screenshot);
        if (screenshot.empty() || std::filesystem::is_directory(file, ec)) {
            return {std::nullopt, Fail(FlagError("--screenshot", "'" + screenshot + "' is not a file name"))};
        }
        // A bare name such as "shot.png" has no parent path and refers to the current folder, so
        // there is nothing to look up.
        if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
            return {std::nullopt, Fail(FlagError("--screenshot", "the folder " + file.parent_path().string() +
                                                                     " does not exist"))};
        }
    }
    if (cl.cacheDir) {
        if (cl.cacheDir->empty()) {
            return {std::nullopt, Fail(FlagError("--cache-dir", "the folder name is empty"))};
        }
        // A missing folder passes; only an existing path of another kind is refused.
        if (std::filesystem::exists(*cl.cacheDir, ec) && !std::filesystem::is_directory(*cl.cacheDir, ec)) {
            return {std::nullopt, Fail(FlagError("--cache-dir", *cl.cacheDir + " is not a folder"))};
        }
    }
    // The picker's own rule: a name it would refuse leaves a headless run stuck at the picker.
    if (cl.name) {
        // Problem returns null for an acceptable name, otherwise the text that is quoted in the
        // message.
        if (const char* problem = PlayerNameRule::Problem(*cl.name)) {
            return {std::nullopt,
                    Fail(FlagError("--name", std::string("the picker says \"") + problem + "\""))};
        }
    }
    // The settings file is checked as a whole before anything runs, so a typo in a key or a value
    // out of range stops the game with a message instead of leaving a built-in value in force.
    if (cl.settingsFile) {
        std::string error;
        if (!GameSettings::Schema().CheckFile(*cl.settingsFile, &error)) {
            return {std::nullopt, Fail("--settings: " + error)};
        }
    }
    // An empty name was refused above, so a non-empty string is equivalent to the flag having been
    // given. With neither flag, cl.mode keeps its default.
    if (!screenshot.empty()) {
        cl.mode = RunMode::Screenshot;
        cl.screenshotFile = screenshot;
    } else if (headless) {
        cl.mode = RunMode::Headless;
    }
    cl.vsPlayer = mode == "vs-player";
    // A room code makes the match live by itself, even though mode then still holds its default.
    cl.live = mode == "live" || cl.liveCode.has_value();
    // The word "new" must stay as typed, since it asks for a room instead of naming one. Other
    // text passed the validator, so its normalised form is not empty.
    if (cl.liveCode && *cl.liveCode != "new") {
        cl.liveCode = Live::LiveText::NormaliseRoomCode(*cl.liveCode);
    }
    // Records whether the level was the user's choice, which cl.logLevel alone can't show once it
    // holds a default.
    cl.logLevelGiven = app.count("--log-level") > 0;
    // Set last, so a game command line that is refused leaves the log level unchanged.
    Platform::Log::SetLevel(cl.logLevel);
    return {cl, 0};
}

}  // namespace HornRush::App
