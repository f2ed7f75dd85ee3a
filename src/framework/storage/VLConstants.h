#pragma once

#include <string>

namespace Velmora {

// The maker-wide platform constants. Service keys are deployment settings: each has a built-in
// default and can be replaced through the settings file (see Orlo::Core::Settings).
class VLConstants {
public:
    // The platform product's name; its store is LocalStorage::Instance().
    static inline const std::string PlatformAppName = "Velmora";

    // The product-analytics API key (setting "analytics.amplitude_api_key").
    static std::string AMPLITUDE_API_KEY();

    static constexpr const char* kAmplitudeApiKeySetting = "analytics.amplitude_api_key";
};

}  // namespace Velmora
