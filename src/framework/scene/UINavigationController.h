#pragma once

#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Ref.h"

namespace Platform {
class UIRoot;
}

namespace Orlo::Core {

// A stack of interface panels made from templates by name: pushing shows a new panel over the
// others (the one below is hidden), popping destroys the top one and shows the one below.
//   "Unable to find panel: '<name>'" — a name that is empty or has no template;
//   "No root panel found."          — a pop before any panel was pushed (or after the root went).
class UINavigationController : public Platform::Component {
public:
    // Set up in the scene.
    std::vector<Platform::Prefab> panelTemplates;
    std::string rootPanelName;

    Platform::Node* rootPanel() const { return rootPanel_.Get(); }
    Platform::Node* topPanel() const;
    std::size_t PanelCount() const { return panels.size(); }

    Platform::Node* PushPanel(const std::string& panelName, const std::any& payload = {});
    // The popped panel (destroyed at the frame's end).
    Platform::Node* PopPanel();
    // Pops until the top panel has that name or only one is left; the popped ones in order.
    std::vector<Platform::Node*> PopToPanel(const std::string& panelName);
    std::vector<Platform::Node*> PopToRootPanel();

protected:
    void Awake() override;

private:
    void CheckName(const std::string& panelName) const;
    void CheckRoot() const;
    Platform::Node* PopOne();

    Platform::UIRoot* uiRoot = nullptr;
    Platform::Ref<Platform::Node> rootPanel_;
    std::unordered_map<std::string, Platform::Prefab> templates_;
    std::vector<Platform::Ref<Platform::Node>> panels;  // top = back
};

}  // namespace Orlo::Core
