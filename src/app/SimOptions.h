#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/SimOverride.h"

namespace HornRush::App {

// What `horn-rush sim …` asks for, checked by the command line.
struct SimOptions {
    int matches = 200;
    int jobs = 0;  // 0: one worker per core
    std::uint64_t seed = 1;
    bool vsPlayer = false;
    std::vector<SimOverride> overrides;
    std::optional<std::string> csvFile;
    std::optional<std::string> chartFile;
    // --keep-replays DIR: each match's replay is kept there, named in the CSV rows.
    std::optional<std::string> keepReplaysDir;
};

}  // namespace HornRush::App
