#include <iostream>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    auto outcome = HornRush::App::ParseCommandLine(argc, argv);
    if (!outcome.options) {
        return outcome.exitCode;
    }
    std::cout << "Horn Rush is being built; try --help.\n";
    return 0;
}
