/*
 * Offers the calls through which products start analytics, log events and set the user id. The
 * LogEvent and LogAnalyticsEvent overloads end in one LogEvent, which reduces the product name to
 * a game-or-platform flag and raises OnLogEvent; the hub does the rest. Logging, InitGame,
 * SetUserId and EVENTS run EnsureInit first, so whichever comes first also starts the providers.
 */
#include "analytics/core/GameAnalyticsManager.h"

#include "analytics/core/GameAnalyticEvents.h"
#include "analytics/core/GameAnalyticsEventListener.h"
#include "framework/storage/Settings.h"
#include "framework/storage/VLConstants.h"
#include "platform/log/Log.h"

namespace Velmora::Analytics {

namespace {

void EnsureInit() {
    if (!GameAnalyticsManager::IsInitialized) {
        GameAnalyticsManager::Init();
    }
}

}  // namespace

void GameAnalyticsManager::Init() {
    if (IsInitialized) {
        return;
    }
    // Set before the notification: a listener that logs an event during OnInit would otherwise
    // enter Init again through EnsureInit.
    IsInitialized = true;
    // Creates the hub if need be and so subscribes it. Raised earlier, OnInit would not reach it
    // and the providers would not be started.
    GameAnalyticsEventListener::Initialize();
    GameAnalyticEvents::OnInit.Raise();
}

std::string GameAnalyticsManager::ApplicationProductName() {
    std::string name = Orlo::Core::Settings::GetString("app.product_name", "Horn Rush");
    if (name == VLConstants::PlatformAppName) {
        Platform::Log::WarnOnce("app-product-name",
                                "setting app.product_name names the platform product itself; "
                                "game events will count as platform events");
    }
    return name;
}

bool GameAnalyticsManager::IsGameProduct(const std::string& productName) {
    // Any other name counts as a game, the empty text included.
    return productName != VLConstants::PlatformAppName;
}

void GameAnalyticsManager::InitGame(const std::string& appCode, const std::string& productName,
                                    const Orlo::Analytics::ParameterSource& paramConverter,
                                    const Orlo::Core::ParamDict* _commonEvtParams) {
    EnsureInit();
    GameAnalyticsEventListener::AddListener(appCode, productName, _commonEvtParams, paramConverter);
}

void GameAnalyticsManager::InitGame(const std::string& appCode,
                                    const Orlo::Analytics::ParameterSource& paramConverter,
                                    const Orlo::Core::ParamDict* _commonEvtParams) {
    InitGame(appCode, ApplicationProductName(), paramConverter, _commonEvtParams);
}

void GameAnalyticsManager::LogEvent(const std::string& productName, const std::string& eventName,
                                    Orlo::Core::ParamDict* eventParameters) {
    EnsureInit();
    GameAnalyticEvents::OnLogEvent.Raise(IsGameProduct(productName), eventName, eventParameters);
}

void GameAnalyticsManager::LogEvent(const std::string& productName, const std::string& eventName) {
    // An empty dictionary rather than null, because the hub adds an event's configured parameters
    // only when it is given a dictionary.
    Orlo::Core::ParamDict empty;
    LogEvent(productName, eventName, &empty);
}

void GameAnalyticsManager::LogEvent(const std::string& productName, const std::string& eventName,
                                    const std::string& key, Orlo::Core::ParamValue value) {
    // The hub may add configured entries to this local, and its address is good only until the
    // call returns.
    Orlo::Core::ParamDict single;
    single.Add(key, std::move(value));
    LogEvent(productName, eventName, &single);
}

void GameAnalyticsManager::LogAnalyticsEvent(const std::string& eventName) {
    LogEvent(ApplicationProductName(), eventName);
}
void GameAnalyticsManager::LogAnalyticsEvent(const std::string& eventName,
                                             Orlo::Core::ParamDict* eventParameters) {
    LogEvent(ApplicationProductName(), eventName, eventParameters);
}
void GameAnalyticsManager::LogAnalyticsEvent(const std::string& eventName, const std::string& key,
                                             Orlo::Core::ParamValue value) {
    LogEvent(ApplicationProductName(), eventName, key, std::move(value));
}

void GameAnalyticsManager::SetUserId(const std::optional<std::string>& userId) {
    // Raises OnInit ahead of the user id if nothing has started analytics yet.
    EnsureInit();
    GameAnalyticEvents::OnSetUserId.Raise(userId);
}

std::vector<std::shared_ptr<Orlo::Analytics::AnalyticsEditor::AnalyticsEvent>>
GameAnalyticsManager::EVENTS() {
    EnsureInit();
    const auto& listener = GameAnalyticsEventListener::Instance();
    // Only the application product's slot is read; events of the other slot are not included.
    const auto& config =
        IsGameProduct(ApplicationProductName()) ? listener.GameEventConfig : listener.EventConfig;
    if (!config) {
        return {};
    }
    return config->AllEvents();
}

}  // namespace Velmora::Analytics
