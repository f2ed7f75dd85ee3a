#pragma once

#include <exception>
#include <string_view>

namespace Orlo::Util {

// The logger of DEBUG builds: every call goes to the engine's log at its level. The context
// object only names where the message came from.
class DebugLogger {
public:
    static void Log(std::string_view message);
    static void Log(std::string_view message, const void* context);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const void* context);
    static void LogException(const std::exception& error);
    static void LogException(const std::exception& error, const void* context);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, const void* context);
};

}  // namespace Orlo::Util
