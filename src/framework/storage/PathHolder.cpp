/*
 * Finds the data folder's path on the first request and keeps it for the process, so the returned
 * references stay valid.
 */
#include "framework/storage/PathHolder.h"

#include <filesystem>
#include <system_error>

#include "platform/files/Files.h"

namespace Orlo::Core {

std::optional<std::string> PathHolder::_androidLocalDirPath;
std::optional<std::string> PathHolder::_androidExternalDirPath;

const std::string& PathHolder::androidLocalDirPath() {
    if (!_androidLocalDirPath) {
        const std::filesystem::path dir = Platform::Files::DataDir();
        // Created first because weakly_canonical resolves links only in the part of a path that
        // exists.
        Platform::Files::CreateDirectories(dir);
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(dir, error);
        // If resolving fails, the plain path is used and cached as well.
        _androidLocalDirPath = (error ? dir : canonical).string();
    }
    return *_androidLocalDirPath;
}

const std::string& PathHolder::androidExternalDirPath() {
    if (!_androidExternalDirPath) {
        _androidExternalDirPath = androidLocalDirPath();
    }
    return *_androidExternalDirPath;
}

}  // namespace Orlo::Core
