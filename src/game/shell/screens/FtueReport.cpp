/*
 * Records a tutorial step in the player's profile before sending it to analytics, because the
 * tracker call takes the number and name back from there.
 */
#include "game/shell/screens/FtueReport.h"

#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "game/shell/GameConfig.h"
#include "game/shell/PlayerProfile.h"

namespace HornRush {

void FtueReport::Step(std::int32_t k) {
    PlayerProfile::ftue_step_no = k;
    // Steps count from 1, so step 5 reads entry 4; step 0 wraps to a huge index and, like one past
    // the end, gets no name.
    const auto index = static_cast<std::size_t>(k - 1);
    PlayerProfile::ftue_step_name = index < GameConfig::listTutorial.size()
                                        ? std::optional<std::string>(GameConfig::listTutorial[index])
                                        : std::nullopt;
    Velmora::Analytics::GameAnalyticsEventTracker::LogFTUE(GameConfig::APP_NAME, PlayerProfile::ftue_step_no,
                                                           PlayerProfile::ftue_step_name,
                                                           PlayerProfile::ftue_version);
}

}  // namespace HornRush
