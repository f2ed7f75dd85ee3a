/*
 * Forwards messages and exception texts to the engine log at info, warning or error level. Texts
 * are passed as arguments to a fixed format, so braces inside a message are printed as they are
 * and not read as placeholders.
 */
#include "framework/util/DebugLogger.h"

#include "platform/log/Log.h"

namespace Orlo::Util {

void DebugLogger::Log(std::string_view message) {
    Platform::Log::Info("{}", message);
}
void DebugLogger::Log(std::string_view message, const void* context) {
    // Only the pointer itself is logged; the object behind it is not read.
    Platform::Log::Info("{} ({})", message, context);
}
void DebugLogger::LogError(std::string_view message) {
    Platform::Log::Error("{}", message);
}
void DebugLogger::LogError(std::string_view message, const void* context) {
    Platform::Log::Error("{} ({})", message, context);
}
void DebugLogger::LogException(const std::exception& error) {
    Platform::Log::Error("{}", error.what());
}
void DebugLogger::LogException(const std::exception& error, const void* context) {
    Platform::Log::Error("{} ({})", error.what(), context);
}
void DebugLogger::LogWarning(std::string_view message) {
    Platform::Log::Warn("{}", message);
}
void DebugLogger::LogWarning(std::string_view message, const void* context) {
    Platform::Log::Warn("{} ({})", message, context);
}

}  // namespace Orlo::Util
