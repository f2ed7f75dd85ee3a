#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/SimCommand.h"

int main(int argc, char** argv) {
    auto outcome = HornRush::App::ParseCommandLine(argc, argv);
    if (!outcome.options) {
        return outcome.exitCode;
    }
    if (outcome.options->matchmakerServer) {
        return HornRush::App::MatchmakerCommand::Run(*outcome.options->matchmakerServer);
    }
    if (outcome.options->sim) {
        return HornRush::App::SimCommand::Run(*outcome.options->sim, outcome.options->logLevel);
    }
    HornRush::App::GameApp app(std::move(*outcome.options));
    return app.Run();
}
