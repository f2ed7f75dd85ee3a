#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the game's files live, and reading and writing them.
namespace Platform::Files {

// The packaged, read-only resources folder, first found of:
//   1. the folder named by HORN_RUSH_RESOURCES (a deliberate override; the tests set it),
//   2. "resources" next to the executable (the build tree links the source's folder there),
//   3. <prefix>/share/horn-rush for an executable in <prefix>/bin (an installed game).
// SetResourcesRoot replaces the search (an empty path restores it).
std::filesystem::path ResourcesRoot();
void SetResourcesRoot(std::filesystem::path root);
// Steps 2 and 3 for an executable in that folder.
std::optional<std::filesystem::path> ResourcesNear(const std::filesystem::path& executableDir);

// The file of a resource addressed by a path-like name ("HornRush/Cards") plus an extension
// (".json"), when it exists. Names that are absolute or step out with ".." address nothing.
std::optional<std::filesystem::path> ResourcePath(std::string_view name, std::string_view extension);
// The text of a packaged text resource: name + ".json", else name + ".txt"; empty when missing.
std::optional<std::string> ReadTextResource(std::string_view name);

// The application's cache folder: the SetCacheDir override (--cache-dir), else
// $XDG_CACHE_HOME/horn-rush, else ~/.cache/horn-rush; empty without any of them. Not created here.
std::filesystem::path CacheDir();
void SetCacheDir(std::filesystem::path dir);
// The persistent data folder: $XDG_DATA_HOME/horn-rush, else ~/.local/share/horn-rush, else (no
// home) "data" inside the SetCacheDir override; empty without any of them.
std::filesystem::path DataDir();
// Whether both folders above are known. Without a home they are not, and the game must not start:
// it never falls back to the shared temporary folder.
bool FoldersKnown();

bool Exists(const std::filesystem::path& path);
bool IsFile(const std::filesystem::path& path);
// The whole file as bytes; empty when it is missing or unreadable (or a folder).
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// The whole of a regular file of at most `maxBytes`, for files a person hands the game: a FIFO
// would block the read forever and /dev/zero never ends. Nullopt with the reason in `why` (a
// clause such as "is not a regular file") otherwise.
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string* why);
// As ReadFile, minus a leading UTF-8 byte-order mark.
std::optional<std::string> ReadText(const std::filesystem::path& path);
// How far WriteFileAtomic waits for the disk. Both flush the new contents before the rename, so a
// crash or power cut never leaves an empty or half-written file, on any file system.
enum class Durability {
    // The rename is flushed too: once the call returns, a power cut keeps the new contents.
    ContentsAndName,
    // The rename is not waited for: a power cut right after the call may bring back the previous
    // contents, whole. One flush instead of two, for files rewritten on every small change.
    Contents,
    // Nothing is waited for: a power cut soon after may leave the file empty or cut short. Only for
    // caches that check what they read back and can make it again.
    Nothing,
};

// Replaces the file as a whole without ever leaving a half-written one: writes a temporary file in
// the same folder, flushes it to disk and renames it over the old one. Creates missing parent
// folders. Only a regular file is replaced (never a device such as /dev/full, nor a folder). On
// failure removes the temporary file, leaves the old file intact and returns false, with the reason
// in `error` when given (the caller then reports it), else logged.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     Durability durability = Durability::ContentsAndName, std::string* error = nullptr);
// Deletes a file; true when it is gone afterwards (also when it never existed).
bool DeleteFile(const std::filesystem::path& path);
// Makes the folder and its missing parents, each new one readable by this user only (0700).
bool CreateDirectories(const std::filesystem::path& path);

// An identifier of this device that stays the same across runs: made once at random and kept
// in the data folder ("device-id"). If it cannot be stored, it still holds for this process.
std::string DeviceId();

// Writes all of `bytes` to an open descriptor, going on after interruptions and short writes; false
// when the descriptor takes no more (a full disk, a closed pipe).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace Platform::Files
