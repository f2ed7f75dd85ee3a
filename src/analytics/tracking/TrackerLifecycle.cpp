#include "analytics/tracking/TrackerLifecycle.h"

#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "platform/sdk/SdkServices.h"

namespace Velmora::Analytics {

void TrackerLifecycle::OnApplicationFocus(bool hasFocus) {
    GameAnalyticsEventTracker::OnApplicationFocus(hasFocus);
}

void TrackerLifecycle::OnApplicationQuit() {
    GameAnalyticsEventTracker::OnApplicationQuit();
    // The session ends were the last events of this run; let the upload take them now rather
    // than at the next start, hours or days later.
    Platform::Sdk::SdkServices::FlushUploads();
}

}  // namespace Velmora::Analytics
