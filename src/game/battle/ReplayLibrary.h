#pragma once

#include <filesystem>
#include <optional>

namespace HornRush {

class Replay;

// The replays kept in <cache>/replays/: each finished match outside the tutorial, written
// atomically, the latest kKeep kept (the oldest go).
class ReplayLibrary {
public:
    ReplayLibrary() = delete;

    static constexpr std::size_t kKeep = 50;

    static std::filesystem::path Folder();
    // Writes the replay under a new name; the file, or nullopt when it could not be written (the
    // reason is logged; the game goes on).
    static std::optional<std::filesystem::path> Save(const Replay& replay);
    // The file the last Save of this process wrote.
    static std::optional<std::filesystem::path> LastSaved();
};

}  // namespace HornRush
