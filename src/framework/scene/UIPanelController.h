#pragma once

#include <any>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace Orlo::Core {

class UINavigationController;

// The per-panel side of the panel navigator: knows its navigator and can ask it to pop.
class UIPanelController : public Platform::Component {
public:
    UINavigationController* navigationController = nullptr;
    Platform::Node* panel = nullptr;  // the panel's own object

    // Asks the navigator to pop the top panel.
    void PopPanel();

    // Called when the navigator has pushed this panel, with the pusher's payload.
    virtual void OnPanelPushed(const std::any& /*payload*/) {}

protected:
    void Awake() override;
    virtual void OnAwake() {}
};

}  // namespace Orlo::Core
