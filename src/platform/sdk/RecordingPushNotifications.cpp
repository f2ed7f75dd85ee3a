/*
 * Keeps the two handlers it is given and writes a record of each registration or settings call to
 * a shared log. Deliver is the only path from a notification to a handler; it runs the handler
 * synchronously, writes no record itself and consults neither the initialised flag nor the
 * foreground flag.
 */
#include "platform/sdk/RecordingPushNotifications.h"

#include "platform/sdk/SdkJson.h"

namespace Platform::Sdk {

namespace {
constexpr std::string_view kKind = "push";
}

RecordingPushNotifications::RecordingPushNotifications(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

void RecordingPushNotifications::Initialize(const std::string& appId, const std::string& senderId) {
    initialized_ = true;
    auto r = CallRecord("Initialize");
    r.Set("app_id", appId);
    r.Set("sender_id", senderId);
    log_->Append(kKind, r);
}

void RecordingPushNotifications::SetNotificationOpenedHandler(Handler handler) {
    onOpened_ = std::move(handler);
    auto r = CallRecord("SetNotificationOpenedHandler");
    // Tests the member because the parameter has already been moved from; passing an empty handler
    // unregisters and is logged as false.
    r.Set("set", static_cast<bool>(onOpened_));
    log_->Append(kKind, r);
}

void RecordingPushNotifications::SetNotificationReceivedHandler(Handler handler) {
    onReceived_ = std::move(handler);
    auto r = CallRecord("SetNotificationReceivedHandler");
    r.Set("set", static_cast<bool>(onReceived_));
    log_->Append(kKind, r);
}

void RecordingPushNotifications::SetShowInForeground(bool show) {
    showInForeground_ = show;
    auto r = CallRecord("SetShowInForeground");
    r.Set("show", show);
    log_->Append(kKind, r);
}

void RecordingPushNotifications::Deliver(const PushNotification& notification, bool opened) {
    // One handler per call: a tap does not also count as received, and a notification with no
    // matching handler is dropped.
    const Handler& handler = opened ? onOpened_ : onReceived_;
    if (handler) {
        handler(notification);
    }
}

}  // namespace Platform::Sdk
