#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/log/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"Horn Rush — a lane-battle game of bulls, cards and crowns."};
    app.set_version_flag("--version", std::string("horn-rush ") + HR_VERSION);
    std::string logLevel = "warn";
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "horn-rush: " << e.what() << " (see --help)\n";
        return 2;
    }
    if (!Platform::Log::SetLevel(logLevel)) {
        std::cerr << "horn-rush: unknown --log-level '" << logLevel << "' (trace, debug, info, warn, error, off)\n";
        return 2;
    }
    std::cout << "Horn Rush is being built; try --help.\n";
    return 0;
}
