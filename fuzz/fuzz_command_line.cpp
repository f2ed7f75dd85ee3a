// The game's command line: the input is split at NUL bytes into at most 24 arguments. Parsing
// never crashes and ends either with options the rest of the program may trust or with exit code
// 0 (help, version) or 2 (one line saying what was wrong).
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "game/shell/PlayerNameRule.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"horn-rush"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 24; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (args.size() < 24) {
        args.push_back(current);
    }
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    // Help and error texts would only slow the search down.
    std::ostringstream sink;
    auto* out = std::cout.rdbuf(sink.rdbuf());
    auto* err = std::cerr.rdbuf(sink.rdbuf());
    const auto outcome = HornRush::App::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    Platform::Log::SetLevel("off");
    if (outcome.options) {
        HR_FUZZ_CHECK(outcome.exitCode == 0);
        if (outcome.options->name) {
            HR_FUZZ_CHECK(HornRush::PlayerNameRule::Problem(*outcome.options->name) == nullptr);
        }
        HR_FUZZ_CHECK(outcome.options->afterSeconds >= 0 && outcome.options->afterSeconds <= 3600);
    } else {
        HR_FUZZ_CHECK(outcome.exitCode == 0 || outcome.exitCode == 2);
        // An error is one line of the game's own.
        const std::string text = sink.str();
        if (outcome.exitCode == 2) {
            HR_FUZZ_CHECK(text.rfind("horn-rush: ", 0) == 0);
            HR_FUZZ_CHECK(text.find('\n') == text.size() - 1);
        }
    }
    return 0;
}
