#pragma once

namespace Orlo::Analytics::Providers {

// The provider type names: the values of "prov" in the settings and of an event's "providers".
class ProviderTypes {
public:
    static constexpr const char* Amplitude = "Amplitude";
    static constexpr const char* GoogleAnalytics = "GoogleAnalytics";
    static constexpr const char* Flurry = "Flurry";
    static constexpr const char* Localytics = "Localytics";
    static constexpr const char* Kochava = "Kochava";
    static constexpr const char* Facebook = "Facebook";
    static constexpr const char* Adjust = "Adjust";
};

enum class ProviderTypeEnum {
    GoogleAnalytics = 0,
    Flurry = 1,
    Localytics = 2,
    Amplitude = 3,
    Facebook = 4,
    Adjust = 5
};

}  // namespace Orlo::Analytics::Providers
