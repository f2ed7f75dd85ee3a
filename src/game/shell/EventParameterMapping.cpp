#include "game/shell/EventParameterMapping.h"

#include "analytics/tracking/EventParameterMapping.h"
#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "game/shell/PlayerProfile.h"

namespace HornRush {

Orlo::Core::ParamValue EventParameterMapping::GetParameterValue(const std::string& /*productName*/,
                                                                const std::string& parameterName) {
    if (parameterName == "last_round_result") {
        return PlayerProfile::last_round_result();
    }
    return {};
}

void EventParameterMapping::StartTracking() {
    // The analytics layer does not read game state itself; the game hands it this one value.
    Velmora::EventParameterMapping::SetLastRoundResultSource(
        [] { return std::optional<std::string>(PlayerProfile::last_round_result()); });
    Velmora::Analytics::GameAnalyticsEventTracker::StartTracking(APP_NAME, kAppCode, &GetParameterValue);
}

}  // namespace HornRush
