#pragma once

#include <functional>
#include <string>

#include "platform/sdk/PushNotification.h"

namespace Platform::Sdk {

// The push-notification service: registration at start-up and the two notification handlers.
class IPushNotifications {
public:
    using Handler = std::function<void(const PushNotification&)>;

    virtual ~IPushNotifications() = default;

    virtual void Initialize(const std::string& appId, const std::string& senderId) = 0;
    virtual void SetNotificationOpenedHandler(Handler handler) = 0;
    virtual void SetNotificationReceivedHandler(Handler handler) = 0;
    // false: notifications that arrive while the game is in front are not shown.
    virtual void SetShowInForeground(bool show) = 0;

    // Called once per frame; delivers whatever the service has queued for the main thread.
    virtual void Tick() {}
};

}  // namespace Platform::Sdk
