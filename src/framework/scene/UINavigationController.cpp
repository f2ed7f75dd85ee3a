/*
 * Runs a stack of interface panels and the link from each panel back to it. Awake indexes the
 * templates by name and pushes the root panel; PushPanel then hides the current top and adds a
 * copy, and the pop calls destroy from the back and show what is left on top. The stack holds
 * references, so panels destroyed elsewhere read as null and are passed over.
 */
#include "framework/scene/UINavigationController.h"

#include "framework/containers/FrameworkErrors.h"
#include "framework/scene/UIPanelController.h"
#include "platform/ui/UIRoot.h"

namespace Orlo::Core {

void UIPanelController::Awake() {
    // Set before OnAwake so that overrides can use it.
    panel = GetNode();
    OnAwake();
}

void UIPanelController::PopPanel() {
    // PushPanel assigns the navigator after making the panel; until then this does nothing.
    if (navigationController != nullptr) {
        navigationController->PopPanel();
    }
}

void UINavigationController::Awake() {
    uiRoot = GetComponent<Platform::UIRoot>();
    // Every template here is a panel template: the toolkit has no separate panel component.
    for (const auto& prefab : panelTemplates) {
        if (!prefab.IsEmpty()) {
            // emplace keeps the first of two templates with the same name.
            templates_.emplace(prefab.Name(), prefab);
        }
    }
    // Throws ArgumentError if rootPanelName has no template.
    PushPanel(rootPanelName);
}

Platform::Node* UINavigationController::topPanel() const {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (Platform::Node* node = it->Get()) {
            return node;
        }
    }
    return nullptr;
}

void UINavigationController::CheckName(const std::string& panelName) const {
    if (panelName.empty() || !templates_.contains(panelName)) {
        throw Orlo::ArgumentError("Unable to find panel: '" + panelName + "'");
    }
}

void UINavigationController::CheckRoot() const {
    if (rootPanel_.Get() == nullptr) {
        throw Orlo::InvalidOperationError("No root panel found.");
    }
}

Platform::Node* UINavigationController::PushPanel(const std::string& panelName, const std::any& payload) {
    CheckName(panelName);
    Platform::Node* parent = uiRoot != nullptr ? uiRoot->GetNode() : GetNode();
    Platform::Node* panel = templates_.at(panelName).Instantiate(parent);
    if (panel == nullptr) {
        return nullptr;
    }
    // PopToPanel compares against this name.
    panel->SetName(panelName);
    if (rootPanel_.Get() == nullptr) {
        rootPanel_ = panel;
    } else if (Platform::Node* top = topPanel()) {
        top->SetActive(false);
    }
    panels.emplace_back(panel);
    if (auto* controller = panel->GetComponent<UIPanelController>()) {
        controller->navigationController = this;
        // Runs last, when the panel is on the stack and knows its navigator.
        controller->OnPanelPushed(payload);
    }
    return panel;
}

Platform::Node* UINavigationController::PopOne() {
    while (!panels.empty()) {
        Platform::Node* top = panels.back().Get();
        panels.pop_back();
        if (top != nullptr) {
            top->Destroy();
            return top;
        }
    }
    return nullptr;
}

Platform::Node* UINavigationController::PopPanel() {
    CheckRoot();
    Platform::Node* popped = PopOne();
    if (Platform::Node* top = topPanel()) {
        top->SetActive(true);
    }
    return popped;
}

std::vector<Platform::Node*> UINavigationController::PopToPanel(const std::string& panelName) {
    CheckName(panelName);
    CheckRoot();
    std::vector<Platform::Node*> popped;
    // With A, B, C on the stack, "A" pops C and then B, returns them in that order and shows A.
    while (panels.size() > 1 && topPanel() != nullptr && topPanel()->Name() != panelName) {
        if (Platform::Node* node = PopOne()) {
            popped.push_back(node);
        }
    }
    if (Platform::Node* top = topPanel()) {
        top->SetActive(true);
    }
    return popped;
}

// Makes no root check, so an empty stack gives an empty result instead of an exception.
std::vector<Platform::Node*> UINavigationController::PopToRootPanel() {
    std::vector<Platform::Node*> popped;
    while (panels.size() > 1) {
        if (Platform::Node* node = PopOne()) {
            popped.push_back(node);
        }
    }
    if (Platform::Node* top = topPanel()) {
        top->SetActive(true);
    }
    return popped;
}

}  // namespace Orlo::Core
