/*
 * Turns game, session and advertising moments into named analytics events and keeps the engagement
 * counters in step with them. Most Log methods build a parameter dictionary or none at all and
 * hand the event to GameAnalyticsManager. StartTracking registers the platform and the game as two
 * products and then launches them, which opens their sessions. TriggerAppInForeground and
 * LogApplicationQuit later close or renew those sessions, using the background time stamp that
 * they share with the launch code. The order of counter updates and events matters, because event
 * parameters can be read from the same counters.
 */
#include "analytics/tracking/GameAnalyticsEventTracker.h"

#include <memory>

#include "analytics/attribution/AdjustManager.h"
#include "analytics/core/AnalyticsConfigModel.h"
#include "analytics/core/GameAnalyticsManager.h"
#include "analytics/tracking/AnalyticsParameterTracking.h"
#include "analytics/tracking/EventParameterMapping.h"
#include "analytics/tracking/TrackerLifecycle.h"
#include "framework/storage/LocalStorage.h"
#include "framework/storage/VLConstants.h"
#include "framework/util/Util.h"
#include "framework/util/UtilMath.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkFrameSystem.h"

namespace Velmora::Analytics {

namespace {

using Orlo::Core::ParamDict;
using Orlo::Core::ParamValue;
using Counters = AnalyticsParameterTracking;
using Tracker = GameAnalyticsEventTracker;

// The product name under which the platform's own counters and sessions are kept, beside those of
// the game.
const std::string& PlatformName() {
    return VLConstants::PlatformAppName;
}
std::int64_t Now() {
    return Orlo::Util::CurrentUTCTimestamp();
}

// Rejects a missing name, an empty one and the platform's own, so callers that also handle the
// platform do not handle it twice. A true result means that productName holds a value and may be
// dereferenced.
bool IsGame(const std::optional<std::string>& productName) {
    return productName && !productName->empty() && *productName != PlatformName();
}

// A missing text becomes a null value, while an empty one stays an empty text.
ParamValue TextValue(const Tracker::Text& text) {
    return text ? ParamValue(*text) : ParamValue();
}

// Holds the single tracker, empty until Instance() fills it. Function-local statics are destroyed
// in the reverse order of their construction, which is why the call on the manager has to stay
// ahead of the static below.
std::unique_ptr<GameAnalyticsEventTracker>& Slot() {
    // The attribution manager's slot is made first so that it is destroyed last: the tracker's
    // destructor unsubscribes from the manager.
    (void)Core::AdjustManager::Exists();
    static std::unique_ptr<GameAnalyticsEventTracker> instance;
    return instance;
}

using AttrListener = Core::AdjustManager::AttrChanged::Listener;
// One shared listener object, so that the destructor hands Remove the same listener that the
// constructor gave to Add.
const AttrListener& AttributionListener() {
    static const AttrListener listener(&GameAnalyticsEventTracker::HandleAttributionLoaded);
    return listener;
}

// Steps 1 to 8 of a round report, and the result entries where given.
ParamDict RoundEntries(const Tracker::Text& roundId, const Tracker::Text& roundMode,
                       const Tracker::Text& roundStartType, std::int32_t adults, std::int32_t underage,
                       std::int32_t bots, bool firstPlay) {
    ParamDict d;
    d.Add(Tracker::round_adult_players_key, adults);
    d.Add(Tracker::round_underage_players_key, underage);
    d.Add(Tracker::round_bot_players_key, bots);
    // The total is derived here and not passed in: 2 adults, 1 underage player and 3 bots give 6.
    d.Add(Tracker::round_total_players_key, adults + underage + bots);
    // The texts go even when they are null.
    d.Add(Tracker::round_mode_key, TextValue(roundMode));
    d.Add(Tracker::round_start_type_key, TextValue(roundStartType));
    d.Add(Tracker::level_first_play_key, firstPlay);
    d.Add(Tracker::round_id_key, TextValue(roundId));
    return d;
}

// Steps 10 and 11: spent amounts above 0, level texts that are not empty.
void AddSpendAndLevel(ParamDict& d, std::int32_t basic, std::int32_t prem, std::int32_t velm,
                      const Tracker::Text& levelGrp, const Tracker::Text& level,
                      const Tracker::Text& roundEquip) {
    // An amount of 0 or less leaves its key out entirely, so a missing key means that nothing was
    // spent. With basic 50, prem 0 and velm 0, only gc_key is added. The texts below follow the
    // same idea, in contrast to RoundEntries, which records null texts.
    if (basic > 0) {
        d.Add(Tracker::gc_key, basic);
    }
    if (prem > 0) {
        d.Add(Tracker::pc_key, prem);
    }
    if (velm > 0) {
        d.Add(Tracker::sc_key, velm);
    }
    if (levelGrp && !levelGrp->empty()) {
        d.Add(Tracker::level_grp_key, *levelGrp);
    }
    if (roundEquip && !roundEquip->empty()) {
        d.Add(Tracker::round_equip_key, *roundEquip);
    }
    if (level && !level->empty()) {
        d.Add(Tracker::level_key, *level);
    }
}

// LogEvent receives a pointer to the caller's dictionary and could change it, so callers pass a
// local one that they do not use afterwards.
void Log(const std::string& productName, const char* eventName, ParamDict& parameters) {
    GameAnalyticsManager::LogEvent(productName, eventName, &parameters);
}

// Shared by LogFTUE and LogFTUESkip, so both events carry the same three keys and differ in the
// event name alone.
void FtueEntries(ParamDict& d, std::int32_t step, const Tracker::Text& name, float version) {
    d.Add("ftue_step_no", step);
    d.Add("ftue_step_name", TextValue(name));
    d.Add("ftue_version", version);
}

}  // namespace

// Creates the tracker on the first call, and with it the subscription made in the constructor.
GameAnalyticsEventTracker& GameAnalyticsEventTracker::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new GameAnalyticsEventTracker());
    }
    return *slot;
}

GameAnalyticsEventTracker::GameAnalyticsEventTracker() {
    Core::AdjustManager::Instance().OnAdjustAttrChanged.Add(AttributionListener());
}

// Exists() is asked first so that shutdown does not call Instance() on a manager that is not
// there, merely to unsubscribe from it.
GameAnalyticsEventTracker::~GameAnalyticsEventTracker() {
    if (Core::AdjustManager::Exists()) {
        Core::AdjustManager::Instance().OnAdjustAttrChanged.Remove(AttributionListener());
    }
}

// Reports the start of a round and then counts it for the game, for the platform and in
// GamesPlayed. With 4 earlier rounds, the event still describes 4 and the counter moves to 5
// afterwards. productName is expected to be a game: the platform's own name would have its round
// counters updated twice.
void GameAnalyticsEventTracker::LogRoundStarted(
    const std::string& productName, const Text& roundId, const Text& roundMode, const Text& roundStartType,
    std::int32_t round_adult_players, std::int32_t round_underage_players, std::int32_t round_bot_players,
    bool level_first_play, std::int32_t basicCurrSpentAmt, std::int32_t premCurrSpentAmt,
    std::int32_t velmCurrSpentAmt, const Text& levelGrp, const Text& level, const Text& roundEquip) {
    ParamDict d = RoundEntries(roundId, roundMode, roundStartType, round_adult_players,
                               round_underage_players, round_bot_players, level_first_play);
    AddSpendAndLevel(d, basicCurrSpentAmt, premCurrSpentAmt, velmCurrSpentAmt, levelGrp, level, roundEquip);
    Log(productName, round_starting, d);
    // The counters move after the event, so its parameters describe the state before this round.
    Counters::updateTotalRounds(productName, 1);
    Counters::updateTotalRoundsInSess(productName, 1);
    Counters::updateTotalRounds(PlatformName(), 1);
    Counters::updateTotalRoundsInSess(PlatformName(), 1);
    // The saturating addition keeps the count at its upper limit instead of letting it wrap round.
    Counters::SetGamesPlayed(Orlo::Util::SaturatingAdd(Counters::GamesPlayed(), 1));
}

// Moves no counter, because the round was already counted at its start; a round that is abandoned
// therefore still counts. Result, score, star and xp entries are added even when they are null or
// 0, whereas spent amounts of 0 are left out.
void GameAnalyticsEventTracker::LogRoundEnded(
    const std::string& productName, const Text& roundId, const Text& roundMode, const Text& roundStartType,
    std::int32_t round_adult_players, std::int32_t round_underage_players, std::int32_t round_bot_players,
    bool level_first_play, const Text& round_result, std::int32_t roundScore, std::int32_t roundStar,
    std::int32_t xpValueAdded, std::int32_t basicCurrSpentAmt, std::int32_t premCurrSpentAmt,
    std::int32_t velmCurrSpentAmt, const Text& levelGrp, const Text& level, const Text& roundEquip) {
    ParamDict d = RoundEntries(roundId, roundMode, roundStartType, round_adult_players,
                               round_underage_players, round_bot_players, level_first_play);
    d.Add(round_result_key, TextValue(round_result));
    d.Add(round_score_key, roundScore);
    d.Add(round_star_key, roundStar);
    d.Add(xp_value_key, xpValueAdded);
    AddSpendAndLevel(d, basicCurrSpentAmt, premCurrSpentAmt, velmCurrSpentAmt, levelGrp, level, roundEquip);
    Log(productName, round_ending, d);
}

// Both keys are present in the event even if a text is missing, in which case the value is null.
// The other small reports below treat their texts the same way.
void GameAnalyticsEventTracker::LogSocial(const std::string& productName, const Text& socialAction,
                                          const Text& socialChannel) {
    ParamDict d;
    d.Add("social_action", TextValue(socialAction));
    d.Add("social_channel", TextValue(socialChannel));
    Log(productName, social, d);
}

void GameAnalyticsEventTracker::LogProfile(const std::string& productName, const Text& uiType,
                                           const Text& uiName, const Text& profileAction) {
    ParamDict d;
    d.Add("ui_type", TextValue(uiType));
    d.Add("ui_name", TextValue(uiName));
    d.Add("profile_action", TextValue(profileAction));
    Log(productName, profile, d);
}

void GameAnalyticsEventTracker::LogUIOpen(const std::string& productName, const Text& uiType,
                                          const Text& uiName) {
    ParamDict d;
    d.Add("ui_type", TextValue(uiType));
    d.Add("ui_name", TextValue(uiName));
    Log(productName, ui_open, d);
}

void GameAnalyticsEventTracker::LogUnlockFeature(const std::string& productName, const Text& featureName) {
    ParamDict d;
    d.Add("feature_name", TextValue(featureName));
    Log(productName, unlock_feature, d);
}

// The value travels under the key "card_id", although the argument is called cardName.
void GameAnalyticsEventTracker::LogGetCard(const std::string& productName, const Text& cardName) {
    ParamDict d;
    d.Add("card_id", TextValue(cardName));
    Log(productName, get_card, d);
}

void GameAnalyticsEventTracker::LogFTUE(const std::string& productName, std::int32_t ftueStepNumber,
                                        const Text& ftueStepName, float ftueVersion) {
    ParamDict d;
    FtueEntries(d, ftueStepNumber, ftueStepName, ftueVersion);
    Log(productName, ftue, d);
}

void GameAnalyticsEventTracker::LogFTUESkip(const std::string& productName, std::int32_t ftueStepNumber,
                                            const Text& ftueStepName, float ftueVersion) {
    ParamDict d;
    FtueEntries(d, ftueStepNumber, ftueStepName, ftueVersion);
    Log(productName, ftue_skip, d);
}

void GameAnalyticsEventTracker::LogFTUECompleted(const std::string& productName) {
    GameAnalyticsManager::LogEvent(productName, ftue_completed);
}

void GameAnalyticsEventTracker::LogFirstLaunch(const std::string& productName) {
    GameAnalyticsManager::LogEvent(productName, first_launch);
}

// The time stamp is set before the event and the session count is raised after it. An event
// parameter that reads the count therefore gives the sessions before this one: 2 when the third
// session starts. Swapping these lines would shift the reported numbers.
void GameAnalyticsEventTracker::LogSessionStarted(const std::string& productName) {
    Counters::setLastSessTimeStamp(productName, Now());
    GameAnalyticsManager::LogEvent(productName, session_start);
    Counters::IncrementSessionCount(productName);
}

void GameAnalyticsEventTracker::LogSessionEnded(const std::string& productName) {
    GameAnalyticsManager::LogEvent(productName, session_end);
}

// Sends no event; it only records the start time, which LogGameEnded sets back to 0.
void GameAnalyticsEventTracker::LogGameStarted(const std::string& productName) {
    Counters::setGameStartTimeStamp(productName, Now());
}

void GameAnalyticsEventTracker::LogGameEnded(const std::string& productName) {
    Counters::setGameStartTimeStamp(productName, 0);
}

void GameAnalyticsEventTracker::LogPlayerAttribution(const std::string& productName) {
    GameAnalyticsManager::LogEvent(productName, player_attr);
}

// The dictionary is not used. Install type, source and campaign are available to events through
// EventParameterMapping, which reads them from the attribution manager.
void GameAnalyticsEventTracker::HandleAttributionLoaded(const ParamDict& /*attrDict*/) {
    LogPlayerAttribution(GameAnalyticsManager::ApplicationProductName());
}

// Only sends the event, for the application's product. No ad view counter is moved here, nor in
// TriggerIncentAdWatched.
void GameAnalyticsEventTracker::TriggerInterWatched() {
    GameAnalyticsManager::LogEvent(GameAnalyticsManager::ApplicationProductName(), inter_ad_watched);
}

void GameAnalyticsEventTracker::TriggerIncentAdWatched() {
    GameAnalyticsManager::LogEvent(GameAnalyticsManager::ApplicationProductName(), incent_ad_watched);
}

// Sends at most one retention event, for the highest threshold reached. The tests run from the
// largest number down, since 30 would also satisfy the smaller ones: day 10 fails 30 and 14 and
// gives d7_retained. Day 0 and negative values send nothing. What was sent is not remembered, so
// launches on days 8 and 9 both report d7_retained.
void GameAnalyticsEventTracker::TriggerDaysSinceInstallUpdate(std::int32_t daySinceInstall) {
    const char* event = nullptr;
    if (daySinceInstall >= 30) {
        event = d30_retained;
    } else if (daySinceInstall >= 14) {
        event = d14_retained;
    } else if (daySinceInstall >= 7) {
        event = d7_retained;
    } else if (daySinceInstall >= 3) {
        event = d3_retained;
    } else if (daySinceInstall >= 1) {
        event = d1_retained;
    }
    if (event != nullptr) {
        GameAnalyticsManager::LogEvent(GameAnalyticsManager::ApplicationProductName(), event);
    }
}

void GameAnalyticsEventTracker::SetUserId(const std::optional<std::string>& userId) {
    GameAnalyticsManager::SetUserId(userId);
}

// Begins tracking for one game and may be called again for another. Both products are registered
// and ProductName is set before Init runs, because Init already logs events for them. The platform
// source also has to be in place by then, so that those events can resolve their parameters.
void GameAnalyticsEventTracker::StartTracking(const std::string& _productName, const std::string& appCode,
                                              const Orlo::Analytics::ParameterSource& paramConverter) {
    // The tracker exists from here on, listening for the attribution (which starts that service).
    Instance();
    // Forgets the product of an earlier call, so that it does not remain current while the new one
    // is being registered.
    StopTracking();
    Counters::SetBackgroundTimeStamp(0);
    // Parameters a configuration does not mark as custom come from the platform source.
    Orlo::Analytics::AnalyticsEditor::AnalyticsConfigModel::SetPlatformParameterSource(
        &EventParameterMapping::GetParameterValue);
    GameAnalyticsManager::InitGame("velm", PlatformName(), &EventParameterMapping::GetParameterValue,
                                   nullptr);
    GameAnalyticsManager::InitGame(appCode, _productName, paramConverter, nullptr);
    ProductName = _productName;
    // Without a current world, tracking still starts, but the frame system and the lifecycle node
    // are not created until AttachTo is called with a world.
    if (auto* world = Platform::World::CurrentOrNull()) {
        AttachTo(*world);
    }
    Init();
}

// Can be called repeatedly for the same world, since each part is created only if it is not found.
// The node is recognised by its name, so the text in Find and in CreateNode must stay the same.
void GameAnalyticsEventTracker::AttachTo(Platform::World& world) {
    if (world.GetSystem<Platform::Sdk::SdkFrameSystem>() == nullptr) {
        world.AddSystem<Platform::Sdk::SdkFrameSystem>();
    }
    if (world.Find("GameAnalyticsEventTracker") == nullptr) {
        Platform::Node* node = world.CreateNode("GameAnalyticsEventTracker");
        node->AddComponent<TrackerLifecycle>();
        // Keeps the node when another scene is loaded, so the lifecycle component is not lost with
        // the scene.
        world.DontDestroyOnLoad(node);
    }
}

// Only clears the current product. No session end is logged, and the attribution listener, the
// node and the registered sources stay in place.
void GameAnalyticsEventTracker::StopTracking() {
    ProductName.reset();
}

// Launches the platform once, but the current product at every call, so a second StartTracking
// opens a session for the new game without repeating the platform's launch. The platform goes
// first, which puts the install time stamp in place before the game's session event.
void GameAnalyticsEventTracker::Init() {
    if (!_IsInitialized) {
        _IsInitialized = true;
        TriggerGameLaunch(PlatformName());
    }
    TriggerGameLaunch(ProductName);
}

// Records the first launch and the game start of a product and then opens its session. A missing
// or empty name returns before anything is changed. The platform's name additionally triggers the
// install and retention steps.
void GameAnalyticsEventTracker::TriggerGameLaunch(const std::optional<std::string>& productName) {
    if (!productName || productName->empty()) {
        return;
    }
    const std::string& p = *productName;
    Counters::SetBackgroundTimeStamp(0);
    // A stamp of 0 means that no launch has been recorded yet; later launches keep the first
    // value.
    if (Counters::getFirstLaunchTimeStamp(p) == 0) {
        Counters::setFirstLaunchTimeStamp(p, Now());
    }
    if (p == PlatformName()) {
        if (Counters::InstallTimeStamp() == 0) {
            // The very first launch on this device.
            const std::int64_t now = Now();
            Counters::SetInstallTimeStamp(now);
            Counters::SetPrevSessTimeStamp(now);
            LogFirstLaunch(GameAnalyticsManager::ApplicationProductName());
        }
        // Runs after the install stamp has been filled in above, so the day count has a stamp to
        // start from on the very first launch too.
        TriggerDaysSinceInstallUpdate(Counters::DaysSinceInstall());
        LogGameStarted(PlatformName());
    } else {
        LogGameStarted(p);
    }
    LogSessionStarted(p);
}

// Going to the background saves and notes the time but logs nothing, since it is not yet known
// whether the session is over. The return decides: an absence shorter than numSecondsForNewSess
// continues the session, and one of exactly that length already starts a new one.
void GameAnalyticsEventTracker::TriggerAppInForeground(const std::optional<std::string>& productName,
                                                       bool isInForeground) {
    if (!isInForeground) {
        Orlo::Core::LocalStorage::Instance()->SaveWithHash();
        Counters::SetBackgroundTimeStamp(Now());
        return;
    }
    const std::int64_t background = Counters::BackgroundTimeStamp();
    // A stamp of 0 means that no background time is recorded. Launch and quit both write 0, so the
    // first foreground call after a launch does not open a second session.
    if (background <= 0 || Now() - background < Counters::numSecondsForNewSess) {
        return;
    }
    // A long enough absence: the session ends now, at the return, and a new one starts.
    const bool game = IsGame(productName);
    if (game) {
        Orlo::Core::LocalStorage::GetLocalStorage(*productName)->SaveWithHash();
        LogSessionEnded(*productName);
    }
    // The game's session ends before the platform's and starts after it, so game sessions stay
    // nested inside platform sessions. With no game, only the platform's pair is logged.
    LogSessionEnded(PlatformName());
    LogSessionStarted(PlatformName());
    if (game) {
        LogSessionStarted(*productName);
    }
}

void GameAnalyticsEventTracker::LogApplicationQuit(const std::optional<std::string>& productName) {
    // Clearing the stamp keeps a later foreground call from treating the quit as a long absence
    // and opening a session.
    Counters::SetBackgroundTimeStamp(0);
    Orlo::Core::LocalStorage::Instance()->SaveWithHash();
    // For a missing or empty name, or the platform's own, this block is skipped and only the
    // platform's session end below is logged.
    if (IsGame(productName)) {
        Orlo::Core::LocalStorage::GetLocalStorage(*productName)->SaveWithHash();
        LogSessionEnded(GameAnalyticsManager::ApplicationProductName());
        Counters::setGameStartTimeStamp(*productName, 0);
    }
    LogSessionEnded(PlatformName());
    Counters::SetGameStartTimeStamp(0);
}

}  // namespace Velmora::Analytics
