#pragma once

#include <optional>
#include <string>

#include "analytics/attribution/Notification.h"
#include "framework/core/ParamDict.h"

namespace Velmora::Analytics {

// The three process-wide notifications between the analytics front and the event hub. The event
// parameters may be null; the hub may add configured entries to a caller's dictionary.
class GameAnalyticEvents {
public:
    static inline Orlo::Analytics::Notification<> OnInit;
    static inline Orlo::Analytics::Notification<bool, const std::string&, Orlo::Core::ParamDict*> OnLogEvent;
    static inline Orlo::Analytics::Notification<const std::optional<std::string>&> OnSetUserId;
};

}  // namespace Velmora::Analytics
