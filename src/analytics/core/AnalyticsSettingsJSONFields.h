#pragma once

namespace Orlo::Analytics {

// Names of the provider settings document.
class AnalyticsSettingsJSONFields {
public:
    static constexpr const char* RootKey = "analytics";
    static constexpr const char* JSONFileName = "jsons/analytics";
};

}  // namespace Orlo::Analytics
