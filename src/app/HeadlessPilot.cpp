#include "app/HeadlessPilot.h"

#include <array>
#include <chrono>
#include <ostream>
#include <thread>
#include <utility>

#include "app/BuiltInPlayer.h"
#include "app/GameScenes.h"
#include "app/PilotWidgets.h"
#include "app/TutorialPlayer.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/live/LiveSession.h"
#include "game/shell/PlayerProfile.h"
#include "platform/input/Input.h"
#include "platform/json/Json.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

namespace HornRush::App {

namespace {

// Node names of the screens' widgets the pilot taps (the screens name their nodes after the
// fields that hold them).
constexpr HeadlessPilot::WidgetName kVsBotButton{"btn_PlayWithAI", 0};
constexpr HeadlessPilot::WidgetName kVsPlayerButton{"btn_LocalMul", 1};
constexpr HeadlessPilot::WidgetName kNameField{"input_PlayerName", 2};
constexpr const char* kNameConfirm = "btn_PickerConfirm";
constexpr HeadlessPilot::WidgetName kPlayAgain{"btn_PlayAgain", 3};
constexpr HeadlessPilot::WidgetName kResultMainMenu{"btn_ResultMainMenu", 4};
// After the first tutorial match the result screen is a different one.
constexpr HeadlessPilot::WidgetName kTutorialPlayAgain{"btn_TutorialPlayAgain", 5};
// Pop-ups a person closes or confirms to go on: the new card, the tutorial's messages.
constexpr HeadlessPilot::WidgetName kUnlockClose{"btn_UnlockClose", 6};
constexpr HeadlessPilot::WidgetName kTutorialPopupOk{"btn_FTUEPositive", 7};
constexpr HeadlessPilot::WidgetName kSplashPicture{"m_Bg", 8};
// The main menu's live button and its panel.
constexpr HeadlessPilot::WidgetName kLiveButton{"btn_Live", 9};
constexpr HeadlessPilot::WidgetName kLivePanel{"LivePanel", 10};
constexpr HeadlessPilot::WidgetName kLiveChoice{"LiveChoice", 11};
constexpr HeadlessPilot::WidgetName kLiveFriend{"LiveFriend", 12};
constexpr HeadlessPilot::WidgetName kLiveWaiting{"LiveWaiting", 13};
constexpr HeadlessPilot::WidgetName kLiveQuick{"btn_LiveQuick", 14};
constexpr HeadlessPilot::WidgetName kLiveFriendButton{"btn_LiveFriend", 15};
constexpr HeadlessPilot::WidgetName kLiveCreate{"btn_LiveCreate", 16};
constexpr HeadlessPilot::WidgetName kLiveJoin{"btn_LiveJoin", 17};
constexpr HeadlessPilot::WidgetName kLiveCodeField{"input_LiveCode", 18};
constexpr HeadlessPilot::WidgetName kLiveCodeLabel{"lbl_LiveCode", 19};
// Each widget's place is its index here.
constexpr std::array kWidgets{kVsBotButton,    kVsPlayerButton,    kNameField,     kPlayAgain,
                              kResultMainMenu, kTutorialPlayAgain, kUnlockClose,   kTutorialPopupOk,
                              kSplashPicture,  kLiveButton,        kLivePanel,     kLiveChoice,
                              kLiveFriend,     kLiveWaiting,       kLiveQuick,     kLiveFriendButton,
                              kLiveCreate,     kLiveJoin,          kLiveCodeField, kLiveCodeLabel};
static_assert(kWidgets.size() == HeadlessPilot::kWidgetNames);
static_assert([] {
    for (std::size_t i = 0; i < kWidgets.size(); ++i) {
        if (kWidgets[i].place != i) {
            return false;
        }
    }
    return true;
}());

// While it waits for an opponent a live run lets this much real time pass each frame, as a
// person waits, instead of spinning through menu frames.
constexpr auto kLiveWaitPause = std::chrono::milliseconds(2);

// A person takes a moment between taps on a menu.
constexpr int kMenuPause = 30;
// The result screen's sequence (bands, stands, crowns) takes about two seconds.
constexpr int kResultWatchFrames = 150;
// Without a result screen, the match is reported this long after it was decided.
constexpr int kNoResultScreenFrames = 8 * 60;
// Frames between searches for a widget that is not (yet) in the scene.
constexpr std::int64_t kWidgetRetryFrames = 30;
// A splash that has not moved on by itself after this long gets tapped.
constexpr int kSplashPatience = 5 * 60;

std::string BlueResult(const HR_InGameManager& manager) {
    // The outcome the controller handed to the result screen.
    if (manager.hasResult) {
        return manager.resultDraw ? "tie" : (manager.resultBlueLose ? "lost" : "won");
    }
    const float blue = manager.PlayerScript->fCurrentHeath;
    const float red = manager.OpponentScript->fCurrentHeath;
    return blue > red ? "won" : (blue < red ? "lost" : "tie");
}

// The crowns a side is awarded on the result screen for what is left of the other side's health.
int CrownsFor(float opponentHealthFraction) {
    if (opponentHealthFraction <= 0.0f) {
        return 3;
    }
    if (opponentHealthFraction <= 0.33f) {
        return 2;
    }
    if (opponentHealthFraction <= 0.66f) {
        return 1;
    }
    return 0;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Mirrored(const std::string& result) {
    return result == "won" ? "lost" : (result == "lost" ? "won" : result);
}

// This device plays red in the live match under way.
bool PlayingRedLive() {
    const Live::LiveMatchLink* link = Live::LiveSession::Link();
    return PlayerProfile::isLiveMode && link != nullptr && link->Mine() == MatchSide::Red;
}

// The match the profile and the round state make of the next match scene.
std::string KindOfMatch() {
    if (PlayerProfile::isTutorailMode()) {
        return PlayerProfile::iTutorailIndex() == 0 ? "tutorial_1" : "tutorial_2";
    }
    if (PlayerProfile::isLiveMode) {
        return "live";
    }
    return PlayerProfile::round_type == "vs_player" ? "vs_player" : "vs_bot";
}

}  // namespace

HeadlessPilot::HeadlessPilot(Options options, std::ostream& out)
    : options_(std::move(options)), out_(out), random_(options_.seed ^ 0x9E3779B97F4A7C15ull) {}

HeadlessPilot::~HeadlessPilot() = default;

int HeadlessPilot::ExitCode(std::ostream& err) const {
    if (ReplayRefused()) {
        err << "horn-rush: replay " << options_.replayFile.value_or("") << " refused: " << replayRefusal_
            << "\n";
        return 1;
    }
    if (options_.replayFile && records_.empty() && !Stuck()) {
        err << "horn-rush: replay " << *options_.replayFile << " refused: its match did not come to an end\n";
        return 1;
    }
    if (Stuck()) {
        err << "horn-rush: no match ended within 10 minutes of game time; stuck on " << stuckOn_ << "\n";
        return 1;
    }
    return 0;
}

std::string HeadlessPilot::DescribeScreen(Platform::World& world) {
    std::string screen = world.SceneName();
    if (PilotWidgets::Shown(world.Find(kNameField.name))) {
        return screen + " (avatar and nickname picker)";
    }
    if (PilotWidgets::Shown(world.Find(kPlayAgain.name)) ||
        PilotWidgets::Shown(world.Find(kTutorialPlayAgain.name))) {
        return screen + " (result screen)";
    }
    if (PlayerProfile::ui_name) {
        screen += " (" + *PlayerProfile::ui_name + ")";
    }
    return screen;
}

Platform::Node* HeadlessPilot::Widget(Platform::World& world, WidgetName widget) {
    WidgetEntry& entry = widgets_[widget.place];
    if (Platform::Node* node = entry.node.Get()) {
        return node;
    }
    // A widget that is not there is looked for again now and then, not every frame: a search
    // walks the whole tree.
    if (frame_ - entry.lookedAt < kWidgetRetryFrames) {
        return nullptr;
    }
    entry.lookedAt = frame_;
    Platform::Node* node = world.Find(widget.name);
    entry.node = node;
    return node;
}

void HeadlessPilot::SceneLoaded(Platform::World& /*world*/, const std::string& name) {
    widgets_ = {};
    menuCooldown_ = kMenuPause;
    pickerStep_ = 0;
    codeStep_ = 0;
    seekingSince_ = -1.0;
    players_.clear();
    tutorialPlayer_.reset();
    inMatch_ = name == GameScenes::kInGame;
    matchKind_ = inMatch_ ? KindOfMatch() : std::string();
    matchStarted_ = false;
    matchDecided_ = false;
    recordWritten_ = false;
    resultFrames_ = 0;
    decidedFrames_ = 0;
    crownsBefore_ = PlayerProfile::Crown();
}

void HeadlessPilot::EndFrame(Platform::World& world) {
    if (finished_) {
        return;
    }
    ++frame_;
    if (options_.reportMatches && frame_ - lastProgressFrame_ > kStuckFrames) {
        stuckOn_ = DescribeScreen(world);
        finished_ = true;
        world.RequestQuit();
        return;
    }
    if (menuCooldown_ > 0) {
        --menuCooldown_;
    }
    const std::string& scene = world.SceneName();
    if (scene == GameScenes::kInGame) {
        OnMatch(world);
    } else if (scene == GameScenes::kMainMenu) {
        OnMainMenu(world);
    } else if (scene == GameScenes::kSplash) {
        OnSplash(world);
    }
}

bool HeadlessPilot::TapIfReachable(Platform::World& world, Platform::Node* node) {
    if (Platform::Input::Instance().ScriptPending() || !PilotWidgets::Reachable(world, node)) {
        return false;
    }
    Platform::Input::Instance().QueueTap(PilotWidgets::ScreenPointOf(*node));
    return true;
}

void HeadlessPilot::OnSplash(Platform::World& world) {
    // The splash moves on by itself; a person who waits too long taps it.
    if (frame_ - lastProgressFrame_ > kSplashPatience && menuCooldown_ == 0) {
        if (TapIfReachable(world, Widget(world, kSplashPicture))) {
            menuCooldown_ = kMenuPause;
        }
    }
}

void HeadlessPilot::OnMainMenu(Platform::World& world) {
    if (menuCooldown_ > 0) {
        return;
    }
    if (FillPicker(world)) {
        return;
    }
    if (options_.live && !PlayerProfile::isTutorailMode()) {
        OnLivePanel(world);
        return;
    }
    // Until the tutorial is over the menu offers only the match against the computer, which
    // continues the tutorial.
    const bool vsPlayer = options_.vsPlayer && !PlayerProfile::isTutorailMode();
    if (TapIfReachable(world, Widget(world, vsPlayer ? kVsPlayerButton : kVsBotButton))) {
        menuCooldown_ = kMenuPause;
    }
}

void HeadlessPilot::OnLivePanel(Platform::World& world) {
    if (!PilotWidgets::Shown(Widget(world, kLivePanel))) {
        if (TapIfReachable(world, Widget(world, kLiveButton))) {
            menuCooldown_ = kMenuPause;
        }
        return;
    }
    if (PilotWidgets::Shown(Widget(world, kLiveWaiting))) {
        const double now = SteadySeconds();
        if (seekingSince_ < 0.0) {
            seekingSince_ = now;
        }
        // Waiting for another person is not being stuck, up to a point.
        lastProgressFrame_ = frame_;
        if (now - seekingSince_ > kLivePairingPatienceSeconds) {
            stuckOn_ = DescribeScreen(world) + " (live panel: no opponent came)";
            finished_ = true;
            world.RequestQuit();
            return;
        }
        Platform::Node* code = Widget(world, kLiveCodeLabel);
        if (options_.liveCode == "new" && !codePrinted_ && PilotWidgets::Shown(code)) {
            if (const auto* label = code->GetComponent<Platform::Label>();
                label != nullptr && !label->Text().empty()) {
                auto line = Platform::Json::Value::Object();
                line.Set("live_code", Platform::Json::Value(label->Text()));
                out_ << Platform::Json::Write(line) << "\n" << std::flush;
                codePrinted_ = true;
            }
        }
        std::this_thread::sleep_for(kLiveWaitPause);
        return;
    }
    seekingSince_ = -1.0;
    if (menuCooldown_ > 0 || Platform::Input::Instance().ScriptPending()) {
        return;
    }
    if (PilotWidgets::Shown(Widget(world, kLiveChoice))) {
        codeStep_ = 0;
        if (TapIfReachable(world, Widget(world, options_.liveCode ? kLiveFriendButton : kLiveQuick))) {
            menuCooldown_ = kMenuPause;
        }
        return;
    }
    if (!options_.liveCode || !PilotWidgets::Shown(Widget(world, kLiveFriend))) {
        return;
    }
    if (*options_.liveCode == "new") {
        if (TapIfReachable(world, Widget(world, kLiveCreate))) {
            menuCooldown_ = kMenuPause;
        }
        return;
    }
    Platform::Node* field = Widget(world, kLiveCodeField);
    auto* input = field != nullptr ? field->GetComponent<Platform::TextInput>() : nullptr;
    switch (codeStep_) {
        case 0:
            if (TapIfReachable(world, field)) {
                codeStep_ = 1;
            }
            break;
        case 1:
            if (input != nullptr && input->Focused()) {
                auto& fingers = Platform::Input::Instance();
                for (int i = Platform::TextInput::CountCharacters(input->Value()); i > 0; --i) {
                    fingers.InjectKey(Platform::Input::Backspace);
                }
                fingers.InjectText(*options_.liveCode);
                codeStep_ = 2;
            } else {
                codeStep_ = 0;
            }
            break;
        default:
            if (TapIfReachable(world, Widget(world, kLiveJoin))) {
                codeStep_ = 0;
            }
            break;
    }
    menuCooldown_ = kMenuPause / 3;
}

bool HeadlessPilot::ReportLiveEnding(Platform::World& world) {
    const Live::LiveMatchLink* link = Live::LiveSession::Link();
    const Live::LiveEnding ending = link != nullptr ? link->Ending() : Live::LiveEnding::None;
    if (ending != Live::LiveEnding::Left && ending != Live::LiveEnding::Desync) {
        return false;
    }
    if (recordWritten_) {
        return true;
    }
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    const bool red = link->Mine() == MatchSide::Red;
    recordWritten_ = true;
    current_ = MatchRecord{};
    current_.match = static_cast<int>(records_.size()) + 1;
    current_.kind = matchKind_;
    current_.result = ending == Live::LiveEnding::Left ? "abandoned" : "none";
    const float blue = manager->PlayerScript->fCurrentHeath;
    const float redHealth = manager->OpponentScript->fCurrentHeath;
    current_.blueHealth = red ? redHealth : blue;
    current_.redHealth = red ? blue : redHealth;
    current_.gameSeconds = matchStarted_ ? Platform::Time::TimeSinceStart() - startGameTime_ : 0.0;
    Report(world);
    return true;
}

bool HeadlessPilot::Report(Platform::World& world) {
    records_.push_back(current_);
    lastProgressFrame_ = frame_;
    if (options_.reportMatches) {
        out_ << current_.ToJsonLine() << "\n" << std::flush;
    }
    if (options_.matches > 0 && static_cast<int>(records_.size()) >= options_.matches) {
        finished_ = true;
        world.RequestQuit();
        return true;
    }
    return false;
}

bool HeadlessPilot::FillPicker(Platform::World& world) {
    Platform::Node* field = Widget(world, kNameField);
    if (!PilotWidgets::Shown(field)) {
        pickerStep_ = 0;
        return false;
    }
    if (menuCooldown_ > 0 || Platform::Input::Instance().ScriptPending()) {
        return true;
    }
    auto* input = field->GetComponent<Platform::TextInput>();
    switch (pickerStep_) {
        case 0:
            // Without a name of our own the suggested nickname stays, as a hurried player leaves it.
            if (!options_.name) {
                pickerStep_ = 2;
            } else if (TapIfReachable(world, field)) {
                pickerStep_ = 1;
            }
            break;
        case 1:
            if (input == nullptr || input->Focused()) {
                auto& fingers = Platform::Input::Instance();
                const int length =
                    input != nullptr ? Platform::TextInput::CountCharacters(input->Value()) : 0;
                for (int i = 0; i < length; ++i) {
                    fingers.InjectKey(Platform::Input::Backspace);
                }
                fingers.InjectText(*options_.name);
                pickerStep_ = 2;
            } else {
                pickerStep_ = 0;  // the tap did not focus it: try again
            }
            break;
        default:
            if (TapIfReachable(world, PilotWidgets::FindNear(field, kNameConfirm))) {
                pickerStep_ = 0;
            }
            break;
    }
    menuCooldown_ = kMenuPause / 3;
    return true;
}

bool HeadlessPilot::DismissPopups(Platform::World& world) {
    for (const WidgetName popup : {kUnlockClose, kTutorialPopupOk}) {
        Platform::Node* button = Widget(world, popup);
        if (!PilotWidgets::Shown(button)) {
            continue;
        }
        if (menuCooldown_ == 0 && TapIfReachable(world, button)) {
            menuCooldown_ = kMenuPause;
        }
        return true;
    }
    return false;
}

void HeadlessPilot::OnMatch(Platform::World& world) {
    if (FillPicker(world) || DismissPopups(world)) {
        return;
    }
    HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr || manager->PlayerScript == nullptr || manager->OpponentScript == nullptr) {
        return;
    }
    HR_PlayerScript& blue = *manager->PlayerScript;
    HR_PlayerScript& red = *manager->OpponentScript;
    if (options_.live && ReportLiveEnding(world)) {
        return;
    }

    if (!matchStarted_ && blue.isUpdateUI) {
        // The count-down is over: mana fills, the match is on.
        matchStarted_ = true;
        startGameTime_ = Platform::Time::TimeSinceStart();
    }
    // Decided: a side fell (the match is over at once), or the clock ran out (the tick that
    // compares the health has counted past zero; the controller marks the match over a frame
    // later, and a bull that scores in that frame changes no outcome).
    if (!matchDecided_ && (manager->isGameOver || manager->iTimerValues < -1)) {
        matchDecided_ = true;
        decidedGameTime_ = Platform::Time::TimeSinceStart();
        blueHealthAtEnd_ = blue.fCurrentHeath;
        redHealthAtEnd_ = red.fCurrentHeath;
    }

    if (options_.replayFile) {
        // Nobody plays a replay; a state that left the file's match ends the check at once.
        const HR_MatchCommands* commands = HR_MatchCommands::Instance();
        if (commands != nullptr && commands->Disagreement() && replayRefusal_.empty()) {
            const std::int64_t tick = *commands->Disagreement();
            replayRefusal_ = "the match differs from the file's at " + std::to_string(tick / 60) +
                             " s (tick " + std::to_string(tick) +
                             "): the file was changed or a different build made it";
            finished_ = true;
            world.RequestQuit();
            return;
        }
        if (!matchDecided_) {
            return;
        }
    } else if (!matchDecided_) {
        if (matchKind_.starts_with("tutorial")) {
            // A new player: blue follows the hand; red is the tutorial's computer.
            if (!tutorialPlayer_) {
                tutorialPlayer_ = std::make_unique<TutorialPlayer>(random_.NextU64());
            }
            tutorialPlayer_->Frame(world, blue, red);
            return;
        }
        if (players_.empty() && PlayerProfile::isLiveMode) {
            // Only this device's own side; the other comes over the network.
            players_.push_back(std::make_unique<BuiltInPlayer>(!PlayingRedLive(), random_.NextU64()));
        } else if (players_.empty()) {
            players_.push_back(std::make_unique<BuiltInPlayer>(true, random_.NextU64()));
            if (!red.isAI) {
                players_.push_back(std::make_unique<BuiltInPlayer>(false, random_.NextU64()));
            }
        }
        for (auto& player : players_) {
            player->Frame(world, player->IsBlue() ? blue : red, player->IsBlue() ? red : blue);
        }
        return;
    }

    ++decidedFrames_;
    Platform::Node* playAgain = Widget(world, kPlayAgain);
    if (!PilotWidgets::Shown(playAgain)) {
        playAgain = Widget(world, kTutorialPlayAgain);
    }
    const bool resultShown = PilotWidgets::Shown(playAgain);
    if (!recordWritten_) {
        // The record waits for the result screen to finish its award; a build without a result
        // screen still reports the match a while after it was decided.
        if (resultShown ? ++resultFrames_ < kResultWatchFrames : decidedFrames_ < kNoResultScreenFrames) {
            return;
        }
        recordWritten_ = true;
        current_ = MatchRecord{};
        current_.match = static_cast<int>(records_.size()) + 1;
        current_.kind = matchKind_;
        // A live match's line speaks for this device's player, as every line does for the
        // player at the bottom: red's own result and figures under the blue_ names.
        const bool asRed = PlayingRedLive();
        current_.result = asRed ? Mirrored(BlueResult(*manager)) : BlueResult(*manager);
        current_.blueHealth = asRed ? redHealthAtEnd_ : blueHealthAtEnd_;
        current_.redHealth = asRed ? blueHealthAtEnd_ : redHealthAtEnd_;
        // Blue's award is what the result screen added to the profile; red's is shown, never
        // stored, so it is read off the same rule from blue's health bar. A replay awards nothing,
        // so its crowns are read off the rule; a profile at the top of the count gains nothing.
        current_.blueCrowns = resultShown && !options_.replayFile
                                  ? static_cast<int>(std::int64_t{PlayerProfile::Crown()} - crownsBefore_)
                                  : CrownsFor(asRed ? blue.HealthValue() : red.HealthValue());
        current_.redCrowns = CrownsFor(asRed ? red.HealthValue() : blue.HealthValue());
        current_.gameSeconds = matchStarted_ ? decidedGameTime_ - startGameTime_ : 0.0;
        if (options_.replayFile) {
            current_.match = options_.replayMatch;
            const HR_MatchCommands* commands = HR_MatchCommands::Instance();
            if (commands == nullptr || !commands->ReplayAgreed()) {
                replayRefusal_ =
                    "its match ended otherwise than the file says: the file was changed or a "
                    "different build made it";
                finished_ = true;
                world.RequestQuit();
                return;
            }
        }
        if (Report(world)) {
            return;
        }
    }
    // A replay's result screen is left as it is, for a picture to show.
    if (!resultShown || options_.replayFile) {
        return;
    }
    // Play again starts a match like this one; when the matches asked for are of the other kind
    // (two players after the tutorial's computer), the way there is the main menu.
    if (options_.vsPlayer && !PlayerProfile::isTutorailMode() && PlayerProfile::isAIMode) {
        if (Platform::Node* menu = Widget(world, kResultMainMenu); PilotWidgets::Shown(menu)) {
            playAgain = menu;
        }
    }
    if (menuCooldown_ == 0 && TapIfReachable(world, playAgain)) {
        menuCooldown_ = kMenuPause;
    }
}

}  // namespace HornRush::App
