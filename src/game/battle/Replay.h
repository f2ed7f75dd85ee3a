#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/MatchCommand.h"

namespace HornRush {

// A finished match as a value: its seed and its commands replay it, its state hashes prove the
// replay is the same match. One small JSON file in <cache>/replays/.
class Replay {
public:
    static constexpr std::int64_t kFormatVersion = 1;
    // Bounds the reader holds a file to (a match is 1:45 plus its start and its end).
    static constexpr std::int64_t kMaxTicks = 60 * 60 * 10;
    static constexpr std::size_t kMaxCommands = 20000;
    static constexpr std::size_t kMaxTextLength = 64;

    struct Side {
        std::string name;
        std::string avatar;
        bool operator==(const Side&) const = default;
    };
    // Blue's outcome as the headless run's match line reports it.
    struct Result {
        std::string result;  // "won", "lost" or "tie"
        double blueHealth = 0.0;
        double redHealth = 0.0;
        std::int32_t blueCrowns = 0;
        std::int32_t redCrowns = 0;
        double gameSeconds = 0.0;
        // Equal up to the digits the file keeps (numbers are written with 15 significant digits).
        bool SameAs(const Result& other) const;
    };

    std::int64_t format = kFormatVersion;
    std::string program;  // the version of the program that played it
    std::uint64_t seed = 0;
    std::string kind;        // "vs_bot", "vs_player" or "live"
    std::int32_t match = 1;  // its number in the run that played it
    Side blue;
    Side red;
    // Card-stat edits in force, by store key ("ManaCDID_2" -> 3).
    std::map<std::string, double> cardEdits;
    std::vector<MatchCommand> commands;
    // The state hash at the start of tick 60, 120, ... up to the decision.
    std::vector<std::uint64_t> hashes;
    // The tick at whose start the outcome was seen decided.
    std::int64_t decidedTick = 0;
    Result result;

    std::string ToText() const;
    // The replay in a text, or nullopt with one line saying why it is refused (damaged, another
    // format version, values out of range).
    static std::optional<Replay> Parse(std::string_view text, std::string* error);
    static std::optional<Replay> Load(const std::filesystem::path& file, std::string* error);

    // The version written into new replays (the program sets it at start-up).
    static void SetProgramVersion(std::string version);
    static const std::string& ProgramVersion();
};

}  // namespace HornRush
