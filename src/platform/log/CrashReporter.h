#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform::Log {

// Writes a crash report when the process dies of a fatal signal (segmentation fault, bus error,
// abort, floating-point or illegal instruction) or an uncaught exception: the version, what
// killed it, the scene it was in, a symbolised stack trace and the log's last lines. The signal is
// raised again afterwards, so the exit status stays what it was.
class CrashReporter {
public:
    // Reports go to `folder` as crash-<time>-<pid>.txt (the few newest are kept).
    static void Install(const std::filesystem::path& folder, std::string_view version);
    // The scene a report names.
    static void SetScene(std::string_view name);
    // The newest report in `folder` the first time this is asked after it was written, then never
    // again: the next start names it once.
    static std::optional<std::filesystem::path> TakeUnannouncedReport(const std::filesystem::path& folder);

    static constexpr int kKeptReports = 5;
};

}  // namespace Platform::Log
