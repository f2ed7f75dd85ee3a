#pragma once

#include <spdlog/spdlog.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The game's one logger. Everything logs through Platform::Log so that the level,
// the sinks and test capture are decided in one place.
namespace Platform::Log {

spdlog::logger& Get();

// The level of standard error: "trace", "debug", "info", "warn" (the default), "error",
// "critical", "off". Returns false for an unknown name.
bool SetLevel(std::string_view level);

// Also writes the log, at its own level, to `file` (its folder made when missing), rotated when it
// would pass maxBytes (name.log, name.1.log, …, keeping `keep` files in all). A second call
// replaces the first.
// False when the level is unknown or the file cannot be opened (then standard error goes on alone).
bool OpenFile(const std::filesystem::path& file, std::string_view level, std::size_t maxBytes,
              std::size_t keep);

// The last lines the log file received, oldest first, to a file descriptor, without a lock or an
// allocation: a crash report's tail.
void WriteRecentLines(int fd);

// Logs the message at warning level only the first time this key is seen in the process
// (missing assets are reported once, not every frame).
void WarnOnce(const std::string& key, const std::string& message);

// Test support: keeps every formatted message from now on in memory.
void StartCapture();
std::vector<std::string> CapturedLines();
bool CapturedContains(std::string_view text);

template <typename... Args>
void Trace(fmt::format_string<Args...> f, Args&&... args) {
    Get().trace(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Get().debug(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Get().info(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Get().warn(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Get().error(f, std::forward<Args>(args)...);
}

}  // namespace Platform::Log
