#pragma once

#include "platform/scene/Component.h"

namespace Velmora::Analytics {

// Sits on the tracker's own node (which survives scene loads) and passes the app's focus and quit
// notifications to the tracker; at quit it also lets the upload deliver the run's last events.
class TrackerLifecycle : public Platform::Component {
protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
};

}  // namespace Velmora::Analytics
