#pragma once

#include <functional>
#include <string>

#include "platform/sdk/Attribution.h"

namespace Platform::Sdk {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

// How the attribution service is started: the app token, the environment, the log level and the
// callback for attribution changes.
class AttributionConfig {
public:
    using AttributionChanged = std::function<void(const Attribution&)>;

    AttributionConfig(std::string appToken, AttributionEnvironment environment, bool allowSuppressLogLevel)
        : appToken_(std::move(appToken)), environment_(environment), allowSuppress_(allowSuppressLogLevel) {}

    // Suppress only sticks when the configuration was built allowing it; otherwise it reads as Info.
    void SetLogLevel(AttributionLogLevel level) {
        logLevel_ =
            (level == AttributionLogLevel::Suppress && !allowSuppress_) ? AttributionLogLevel::Info : level;
    }
    void SetAttributionChangedCallback(AttributionChanged callback) { onChanged_ = std::move(callback); }

    const std::string& AppToken() const { return appToken_; }
    AttributionEnvironment Environment() const { return environment_; }
    bool AllowSuppressLogLevel() const { return allowSuppress_; }
    AttributionLogLevel LogLevel() const { return logLevel_; }
    const AttributionChanged& AttributionChangedCallback() const { return onChanged_; }

private:
    std::string appToken_;
    AttributionEnvironment environment_;
    bool allowSuppress_;
    AttributionLogLevel logLevel_ = AttributionLogLevel::Info;
    AttributionChanged onChanged_;
};

}  // namespace Platform::Sdk
