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
        return HornRush::App::SimCommand::Run(*outcome.options->sim);
    }
#ifdef __EMSCRIPTEN__
    // The page's frames run after main returns, so the game lives as long as the page does.
    auto* app = new HornRush::App::GameApp(std::move(*outcome.options));
    return app->Run();
#else
    HornRush::App::GameApp app(std::move(*outcome.options));
    return app.Run();
#endif
}
