#pragma once

#include <memory>

#include "platform/sdk/CallLog.h"
#include "platform/sdk/IPushNotifications.h"

namespace Platform::Sdk {

// The push service of this build: no notification server, every call recorded under "push".
class RecordingPushNotifications : public IPushNotifications {
public:
    explicit RecordingPushNotifications(std::shared_ptr<CallLog> log);

    void Initialize(const std::string& appId, const std::string& senderId) override;
    void SetNotificationOpenedHandler(Handler handler) override;
    void SetNotificationReceivedHandler(Handler handler) override;
    void SetShowInForeground(bool show) override;

    bool IsInitialized() const { return initialized_; }
    bool ShowsInForeground() const { return showInForeground_; }
    // Hands a notification to the registered handlers, as the service would when one arrives
    // (received) or the player taps it (opened).
    void Deliver(const PushNotification& notification, bool opened);

private:
    std::shared_ptr<CallLog> log_;
    bool initialized_ = false;
    bool showInForeground_ = true;
    Handler onOpened_;
    Handler onReceived_;
};

}  // namespace Platform::Sdk
