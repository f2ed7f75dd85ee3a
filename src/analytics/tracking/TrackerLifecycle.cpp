#include "analytics/tracking/TrackerLifecycle.h"

#include "analytics/tracking/GameAnalyticsEventTracker.h"

namespace Velmora::Analytics {

void TrackerLifecycle::OnApplicationFocus(bool hasFocus) {
    GameAnalyticsEventTracker::OnApplicationFocus(hasFocus);
}

void TrackerLifecycle::OnApplicationQuit() {
    GameAnalyticsEventTracker::OnApplicationQuit();
}

}  // namespace Velmora::Analytics
