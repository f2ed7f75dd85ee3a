#pragma once

#include <optional>
#include <string>

namespace Orlo::Core {

// Canonical paths of the application's own folders, asked once and then cached. On the desktop the
// private files folder is the persistent data folder and there is no separate external one.
class PathHolder {
public:
    static const std::string& androidLocalDirPath();
    // The external files folder, or androidLocalDirPath() when there is none.
    static const std::string& androidExternalDirPath();
    static const std::string& SavePath() { return androidLocalDirPath(); }

private:
    static std::optional<std::string> _androidLocalDirPath;
    static std::optional<std::string> _androidExternalDirPath;
};

}  // namespace Orlo::Core
