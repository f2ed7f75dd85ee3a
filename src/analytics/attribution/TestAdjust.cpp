/*
 * Drives a small screen that starts the attribution manager on a tap and prints what it reports.
 * Start shows the button, the tap hides it and registers this screen as a listener, and OnDestroy
 * removes that listener.
 */
#include "analytics/attribution/TestAdjust.h"

#include <fmt/format.h>

#include "analytics/attribution/AdjustManager.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Velmora::Core {

namespace {

// Registration and removal both build their listener here, so they name the same target and method
// and the removal finds what was added.
AdjustManager::AttrChanged::Listener ListenerOf(TestAdjust* screen) {
    return {screen, &TestAdjust::OnAttributionChanged};
}

}  // namespace

void TestAdjust::Start() {
    if (InitButton != nullptr) {
        InitButton->GetNode()->SetActive(true);
        InitButton->OnTap.Add([this] { InitButtonOnTap(); });
    }
}

void TestAdjust::OnDestroy() {
    // The manager outlives this screen: it must not call a screen that is gone.
    AdjustManager::RemoveListeners(ListenerOf(this), nullptr, nullptr);
}

void TestAdjust::InitButtonOnTap() {
    if (InitButton != nullptr) {
        InitButton->GetNode()->SetActive(false);
    }
    if (StatusText != nullptr) {
        StatusText->SetText("Initializing adjust");
    }
    AdjustManager::Init(ListenerOf(this), nullptr, nullptr);
}

void TestAdjust::OnAttributionChanged(const Orlo::Core::ParamDict& attributes) {
    // An empty report leaves the label's present text standing.
    if (attributes.Empty() || StatusText == nullptr) {
        return;
    }
    std::string text;
    for (const auto& [key, value] : attributes) {
        text += fmt::format("Key = {0}, Value = {1}\n", key, Orlo::Core::ToText(value));
    }
    StatusText->SetText(std::move(text));
}

}  // namespace Velmora::Core
