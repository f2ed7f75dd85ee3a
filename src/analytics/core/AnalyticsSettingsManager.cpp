/*
 * Names the settings resource and answers questions about one provider type. Each static query
 * goes through SettingOf, which scans the loaded items, and then applies its own default when
 * there is no setting: not active, not existing, not excluded, but included.
 */
#include "analytics/core/AnalyticsSettingsManager.h"

#include <algorithm>

#include "analytics/core/AnalyticsSettingsJSONFields.h"

namespace Orlo::Analytics {

namespace {

bool ListHas(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string AnalyticsSettingsManager::ResourceName() const {
    return std::string("Velmora/") + AnalyticsSettingsJSONFields::JSONFileName;
}

std::optional<std::string> AnalyticsSettingsManager::RootKey() const {
    return AnalyticsSettingsJSONFields::RootKey;
}

std::shared_ptr<AnalyticsSetting> AnalyticsSettingsManager::SettingOf(std::string_view providerType) {
    const auto items = Instance()->Items();
    if (!items) {
        return nullptr;
    }
    // The first match wins even when it is switched off; a later active entry of the same type is
    // not considered. An item without a type matches nothing, not even the empty text.
    for (const auto& item : *items) {
        const auto type = item->ProviderType();
        if (type && *type == providerType) {
            return item;
        }
    }
    return nullptr;
}

bool AnalyticsSettingsManager::IsProviderActive(std::string_view providerType) {
    const auto setting = SettingOf(providerType);
    return setting && setting->IsActive();
}

bool AnalyticsSettingsManager::ProviderExists(std::string_view providerType) {
    return SettingOf(providerType) != nullptr;
}

bool AnalyticsSettingsManager::IsEventExcluded(std::string_view providerType, std::string_view eventname) {
    const auto setting = SettingOf(providerType);
    return setting && ListHas(setting->ExcludeEvents(), eventname);
}

bool AnalyticsSettingsManager::IsEventIncluded(std::string_view providerType, std::string_view eventname,
                                               std::string_view grpId) {
    const auto setting = SettingOf(providerType);
    if (!setting) {
        return true;
    }
    for (const auto& group : setting->GroupList()) {
        const auto id = group->Id();
        if (id && *id == grpId) {
            // The search ends at the first group with the id. With groups g1 [a] and g1 [b],
            // asking for b in g1 gives false.
            return ListHas(group->IncludeEvents(), eventname);
        }
    }
    return true;
}

bool AnalyticsSettingsManager::IsEventIncluded(std::string_view providerType, std::string_view eventName) {
    // The empty text is a real id to look for here, not a wildcard over the groups.
    return IsEventIncluded(providerType, eventName, "");
}

}  // namespace Orlo::Analytics
