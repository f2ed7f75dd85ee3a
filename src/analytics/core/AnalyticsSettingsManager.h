#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/core/AnalyticsSetting.h"
#include "framework/core/BaseConfig.h"

namespace Orlo::Analytics {

// The provider settings catalogue "Velmora/jsons/analytics": which analytics providers exist and
// which are switched on. The static queries work on the process-wide instance; "the setting of a
// type" is the first item of that exact type in document order.
class AnalyticsSettingsManager : public Orlo::Core::BaseConfig<AnalyticsSettingsManager, AnalyticsSetting> {
public:
    AnalyticsSettingsManager() = default;

    std::string ResourceName() const override;
    std::optional<std::string> RootKey() const override;
    ItemConverterFunc ItemConverter() const override { return ConstructItems(); }

    static bool IsProviderActive(std::string_view providerType);
    static bool ProviderExists(std::string_view providerType);
    static bool IsEventExcluded(std::string_view providerType, std::string_view eventname);
    // True without a setting of the type, or without a group of that id in it; otherwise whether
    // the first such group includes the event.
    static bool IsEventIncluded(std::string_view providerType, std::string_view eventname,
                                std::string_view grpId);
    // The same for the group whose id is the empty text (a group without an id never matches).
    static bool IsEventIncluded(std::string_view providerType, std::string_view eventName);

    // The setting of a type, or null.
    static std::shared_ptr<AnalyticsSetting> SettingOf(std::string_view providerType);
};

}  // namespace Orlo::Analytics
