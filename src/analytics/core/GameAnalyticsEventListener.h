#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/core/AnalyticsConfigModel.h"
#include "analytics/core/ParameterSource.h"
#include "framework/core/ParamDict.h"

namespace Velmora::Analytics {

// The event hub: holds the event configurations of the platform and the game product and routes
// each logged event to the providers that should receive it, with its configured parameters,
// user parameters, token and revenue flag.
class GameAnalyticsEventListener {
public:
    using ConfigPtr = std::shared_ptr<Orlo::Analytics::AnalyticsEditor::AnalyticsConfigModel>;

    // The singleton; creating it subscribes it to the three notifications.
    static GameAnalyticsEventListener& Instance();
    static void Initialize();
    void Init() { _IsInitialized = true; }

    // Loads the product's event configuration ("<productName>/Events", cache copy first) unless
    // one for that product is held already, and sets its common user parameters.
    static void AddListener(const std::string& appCode, const std::string& productName,
                            const Orlo::Core::ParamDict* _commonEvtParams,
                            const Orlo::Analytics::ParameterSource& paramConverter);
    // The app code of the configuration held for the product; empty when there is none.
    static std::optional<std::string> getAppCode(const std::string& productName);
    static std::vector<std::shared_ptr<Orlo::Analytics::AnalyticsEditor::AnalyticsEvent>> Events();
    static void UnRegisterGameEventListener();

    void HandleLogEvent(bool isGame, const std::string& eventName, Orlo::Core::ParamDict* parameters);
    void HandleSetUserId(const std::optional<std::string>& userId);
    void HandleInit();
    void RemoveListeners();

    void TriggerLogEvent(bool isGame, const std::string& eventName, Orlo::Core::ParamDict* parameters);
    void TriggerSetUserId(const std::optional<std::string>& userId);
    void TriggerInitProv();

    ConfigPtr GameEventConfig;
    ConfigPtr EventConfig;
    std::optional<Orlo::Core::ParamDict> CommGameParams;
    std::optional<Orlo::Core::ParamDict> CommParams;

    ~GameAnalyticsEventListener();
    GameAnalyticsEventListener(const GameAnalyticsEventListener&) = delete;
    GameAnalyticsEventListener& operator=(const GameAnalyticsEventListener&) = delete;

private:
    GameAnalyticsEventListener();

    // Appends `common` into `target` as the hub's append does, except that an entry whose name the
    // target holds already is reported at error level and left out; the rest still go.
    static void AppendWithoutClashes(Orlo::Core::ParamDict& target, const Orlo::Core::ParamDict* common,
                                     const std::string& eventName);

    bool _IsInitialized = false;
};

}  // namespace Velmora::Analytics
