#include "game/battle/ReplayLibrary.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "game/battle/Replay.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace HornRush {

namespace {

std::optional<std::filesystem::path>& Last() {
    static std::optional<std::filesystem::path> last;
    return last;
}

// "replay-20260105-142233-3f9a1c07": the time it was played (the engine's clock, so a seeded run
// names its files alike) and the start of its seed.
std::string BaseName(const Replay& replay) {
    const std::int64_t ms = Platform::Clock::UtcMilliseconds();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "replay-%04d%02d%02d-%02d%02d%02d-%08llx", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<unsigned long long>(replay.seed >> 32));
    return text;
}

// The oldest go once there are more than kKeep (by modification time, then name).
void Prune(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto& path = entry.path();
        if (entry.is_regular_file(ec) && path.extension() == ".json" &&
            path.filename().string().starts_with("replay-")) {
            files.emplace_back(entry.last_write_time(ec), path);
        }
    }
    if (files.size() <= ReplayLibrary::kKeep) {
        return;
    }
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + ReplayLibrary::kKeep < files.size(); ++i) {
        Platform::Files::DeleteFile(files[i].second);
    }
}

}  // namespace

std::filesystem::path ReplayLibrary::Folder() {
    return Platform::Files::CacheDir() / "replays";
}

std::optional<std::filesystem::path> ReplayLibrary::Save(const Replay& replay) {
    const std::filesystem::path folder = Folder();
    if (!Platform::Files::CreateDirectories(folder)) {
        Platform::Log::Warn("No replay saved: the folder {} could not be made", folder.string());
        return std::nullopt;
    }
    const std::string base = BaseName(replay);
    std::filesystem::path file = folder / (base + ".json");
    for (int n = 2; Platform::Files::Exists(file) && n < 1000; ++n) {
        file = folder / (base + "-" + std::to_string(n) + ".json");
    }
    // One flush: a power cut right after a match may lose its replay, never leave half of one.
    if (!Platform::Files::WriteFileAtomic(file, replay.ToText(), Platform::Files::Durability::Contents)) {
        return std::nullopt;
    }
    Last() = file;
    Prune(folder);
    return file;
}

std::optional<std::filesystem::path> ReplayLibrary::LastSaved() {
    return Last();
}

}  // namespace HornRush
