#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    auto outcome = HornRush::App::ParseCommandLine(argc, argv);
    if (!outcome.options) {
        return outcome.exitCode;
    }
    HornRush::App::GameApp app(std::move(*outcome.options));
    return app.Run();
}
