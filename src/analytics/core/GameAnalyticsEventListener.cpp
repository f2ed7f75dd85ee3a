/*
 * Takes the log, user-id and init notifications and turns them into calls on the registered
 * providers. AddListener fills one of two slots, game or platform, each made of a configuration
 * and a set of common user parameters. TriggerLogEvent reads the slot its isGame flag picks, works
 * out parameters, token and revenue flag once, and hands the same values to each provider that is
 * active and wanted. The singleton subscribes on creation, so Instance must have run before a
 * notification is raised for the hub to receive it.
 */
#include "analytics/core/GameAnalyticsEventListener.h"

#include <algorithm>

#include "analytics/core/AnalyticsEventManager.h"
#include "analytics/core/AnalyticsSettingsManager.h"
#include "analytics/core/GameAnalyticEvents.h"
#include "analytics/core/GameAnalyticsManager.h"
#include "framework/util/Util.h"
#include "platform/log/Log.h"

namespace Velmora::Analytics {

namespace {

using Orlo::Analytics::AnalyticsEventManager;
using Orlo::Analytics::AnalyticsSettingsManager;
using Orlo::Analytics::AnalyticsEditor::AnalyticsConfigModel;
using Orlo::Analytics::AnalyticsEditor::AnalyticsEvent;
using Orlo::Core::ParamDict;

std::unique_ptr<GameAnalyticsEventListener>& Slot() {
    static std::unique_ptr<GameAnalyticsEventListener> instance;
    return instance;
}

using LogListener = decltype(GameAnalyticEvents::OnLogEvent)::Listener;
using UserListener = decltype(GameAnalyticEvents::OnSetUserId)::Listener;
using InitListener = decltype(GameAnalyticEvents::OnInit)::Listener;

}  // namespace

GameAnalyticsEventListener& GameAnalyticsEventListener::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // The constructor is private, so make_unique could not reach it.
        slot.reset(new GameAnalyticsEventListener());
    }
    return *slot;
}

GameAnalyticsEventListener::GameAnalyticsEventListener() {
    GameAnalyticEvents::OnLogEvent.Add(LogListener(this, &GameAnalyticsEventListener::HandleLogEvent));
    GameAnalyticEvents::OnSetUserId.Add(UserListener(this, &GameAnalyticsEventListener::HandleSetUserId));
    GameAnalyticEvents::OnInit.Add(InitListener(this, &GameAnalyticsEventListener::HandleInit));
}

GameAnalyticsEventListener::~GameAnalyticsEventListener() {
    RemoveListeners();
}

// Builds listeners from the same object and methods as the constructor does; the two lists must be
// kept in step.
void GameAnalyticsEventListener::RemoveListeners() {
    GameAnalyticEvents::OnLogEvent.Remove(LogListener(this, &GameAnalyticsEventListener::HandleLogEvent));
    GameAnalyticEvents::OnSetUserId.Remove(UserListener(this, &GameAnalyticsEventListener::HandleSetUserId));
    GameAnalyticEvents::OnInit.Remove(InitListener(this, &GameAnalyticsEventListener::HandleInit));
}

// The hub object stays alive with its configurations, and Instance does not subscribe it again,
// since only the constructor adds listeners.
void GameAnalyticsEventListener::UnRegisterGameEventListener() {
    Instance().RemoveListeners();
}

void GameAnalyticsEventListener::Initialize() {
    Instance()._IsInitialized = true;
}

void GameAnalyticsEventListener::AddListener(const std::string& appCode, const std::string& productName,
                                             const ParamDict* _commonEvtParams,
                                             const Orlo::Analytics::ParameterSource& paramConverter) {
    auto& self = Instance();
    const bool game = GameAnalyticsManager::IsGameProduct(productName);
    ConfigPtr& target = game ? self.GameEventConfig : self.EventConfig;
    std::optional<ParamDict>& common = game ? self.CommGameParams : self.CommParams;
    // A product already held keeps its configuration, so a new app code or converter passed for it
    // has no effect. A different product name loads afresh.
    if (!target || target->productName != productName) {
        Orlo::Document document;
        try {
            // A read error is logged and goes no further, so a bad document does not stop the
            // caller's start-up.
            document = Orlo::Util::DeSerializeJsonDocFromCacheOrResource(productName + "/Events");
        } catch (const std::exception& e) {
            Platform::Log::Error("analytics event configuration of {} cannot be read: {}", productName,
                                 e.what());
        }
        if (document.IsObject()) {
            target = std::make_shared<AnalyticsConfigModel>(document, paramConverter, productName, appCode);
        } else {
            // Its events then go to every active provider with the caller's parameters.
            Platform::Log::Warn(
                "analytics event configuration {}/Events is missing; its events are not configured",
                productName);
        }
    }
    // Replaced on every call, even when the configuration was kept; a null argument clears the
    // earlier set. The hub holds its own copy.
    common = _commonEvtParams ? std::optional<ParamDict>(*_commonEvtParams) : std::nullopt;
}

std::optional<std::string> GameAnalyticsEventListener::getAppCode(const std::string& productName) {
    const auto& self = Instance();
    const ConfigPtr& config =
        GameAnalyticsManager::IsGameProduct(productName) ? self.GameEventConfig : self.EventConfig;
    return config ? config->appCode : std::nullopt;
}

std::vector<std::shared_ptr<AnalyticsEvent>> GameAnalyticsEventListener::Events() {
    return GameAnalyticsManager::EVENTS();
}

void GameAnalyticsEventListener::HandleLogEvent(bool isGame, const std::string& eventName,
                                                ParamDict* parameters) {
    TriggerLogEvent(isGame, eventName, parameters);
}
void GameAnalyticsEventListener::HandleSetUserId(const std::optional<std::string>& userId) {
    TriggerSetUserId(userId);
}
void GameAnalyticsEventListener::HandleInit() {
    TriggerInitProv();
}

void GameAnalyticsEventListener::AppendWithoutClashes(ParamDict& target, const ParamDict* common,
                                                      const std::string& eventName) {
    // As the framework's append: nothing goes into an empty dictionary.
    if (common == nullptr || common->Empty() || target.Empty()) {
        return;
    }
    // The target's value wins. With target {a: 1} and common {a: 2, b: 3} the target ends as {a:
    // 1, b: 3} and a is reported.
    for (const auto& [name, value] : *common) {
        if (target.ContainsKey(name)) {
            Platform::Log::Error(
                "analytics event {}: parameter {} is given twice; the second one is left out", eventName,
                name);
            continue;
        }
        target.Add(name, value);
    }
}

void GameAnalyticsEventListener::TriggerLogEvent(bool isGame, const std::string& eventName,
                                                 ParamDict* parameters) {
    std::string token;
    bool isRevenue = false;
    const AnalyticsEvent* configured = nullptr;
    ParamDict* eventParameters = parameters;
    // Declared out here because eventParameters may point at it until the provider loop is done.
    ParamDict configuredParameters;
    std::optional<ParamDict> userParameters;

    const ConfigPtr& config = isGame ? GameEventConfig : EventConfig;
    const AnalyticsEvent* event = config ? config->FindEvent(eventName) : nullptr;
    // Three cases set the user parameters: none at all, the game's common set, or the event's own
    // set plus the common set of its slot. In the first two, token stays empty, isRevenue stays
    // false and configured stays null.
    if (!isGame && !EventConfig) {
        // No platform configuration: no user parameters at all.
    } else if (event == nullptr || !config->ParameterConverter) {
        // Not configured: the game's common set goes with it, for platform events too.
        userParameters = CommGameParams;
    } else {
        userParameters = config->GetEventParameterDict(&event->UserParameters());
        const std::optional<ParamDict>& common = isGame ? CommGameParams : CommParams;
        // If the event's own user parameters come out empty, the common set is not added either,
        // by the rule of the append.
        AppendWithoutClashes(*userParameters, common ? &*common : nullptr, eventName);
        // A null dictionary stays null and the configured parameters are not sent. A caller that
        // wants them passes an empty dictionary instead.
        if (parameters != nullptr) {
            configuredParameters = config->GetEventParameterDict(&event->Parameters());
            if (!configuredParameters.Empty()) {
                if (!parameters->Empty()) {
                    // Writes into the caller's own dictionary, which therefore holds the
                    // configured entries after the call. Names the caller set keep the caller's
                    // values.
                    AppendWithoutClashes(*parameters, &configuredParameters, eventName);
                } else {
                    // The append would add nothing to an empty dictionary, so the configured set
                    // is sent in its place and the caller's stays empty.
                    eventParameters = &configuredParameters;
                }
            }
        }
        token = event->Token();
        isRevenue = event->IsRevenue();
        configured = event;
    }

    const ParamDict* user = userParameters ? &*userParameters : nullptr;
    for (const auto& [name, provider] : AnalyticsEventManager::Providers()) {
        // The registry is fixed once built, so the setting is asked again for each event.
        if (!AnalyticsSettingsManager::IsProviderActive(name)) {
            continue;
        }
        // A configured event goes only to the providers it lists, and to none if the list is
        // empty. An event that is not configured skips this filter.
        if (configured != nullptr) {
            const auto& receivers = configured->Providers();
            if (std::find(receivers.begin(), receivers.end(), name) == receivers.end()) {
                continue;
            }
        }
        provider->LogEvent(eventName, isRevenue, token, eventParameters, user);
    }
}

void GameAnalyticsEventListener::TriggerSetUserId(const std::optional<std::string>& userId) {
    for (const auto& [name, provider] : AnalyticsEventManager::Providers()) {
        if (AnalyticsSettingsManager::IsProviderActive(name)) {
            provider->SetUserId(userId);
        }
    }
}

void GameAnalyticsEventListener::TriggerInitProv() {
    for (const auto& [name, provider] : AnalyticsEventManager::Providers()) {
        if (AnalyticsSettingsManager::IsProviderActive(name)) {
            provider->Init();
        }
    }
}

}  // namespace Velmora::Analytics
