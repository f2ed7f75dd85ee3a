#pragma once

#include <exception>
#include <string_view>

namespace Orlo::Util {

// The logger of builds with ENABLE_DUMMY_LOGGER: every call does nothing.
class DummyLogger {
public:
    static void Log(std::string_view) {}
    static void Log(std::string_view, const void*) {}
    static void LogError(std::string_view) {}
    static void LogError(std::string_view, const void*) {}
    static void LogException(const std::exception&) {}
    static void LogException(const std::exception&, const void*) {}
    static void LogWarning(std::string_view) {}
    static void LogWarning(std::string_view, const void*) {}
};

}  // namespace Orlo::Util
