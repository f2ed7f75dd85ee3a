/*
 * Runs one match from scene start to result. Awake sets who plays each side by game mode, Start
 * opens the versus screen or begins the count-down, and the CallToStartGame routine starts both
 * sides, then the clock. The match ends through GameOverScreen, which takes the first decision
 * only and leaves the banners and the result screen to GameOverRoutine, or through LeaveLiveMatch
 * without banners. Two repeating calls zoom the interface by changing the root height, and
 * starting one cancels the other. Update watches the window shape and the back key. screens_ may
 * be null, so its uses are guarded.
 */
#include "game/battle/HR_InGameManager.h"

#include <algorithm>

#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "framework/util/UtilMath.h"
#include "game/battle/CardManager.h"
#include "game/battle/HR_InGameTutorial.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/HR_MatchScreens.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_Util.h"
#include "game/shell/DesignWidthFit.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRoot.h"

namespace HornRush {

namespace {

// The count-down: a short breath after the sides start, then 3, 2, 1 and "GO!" a second apart; play
// begins a moment after the last word goes.
constexpr float kBeforeCountDown = 0.3f;
constexpr float kCountDownStep = 1.0f;
constexpr float kAfterCountDown = 0.3f;
// The match clock ticks once a second; in its last ten seconds the label pulses red and buzzes.
constexpr float kClockTick = 1.0f;
constexpr std::int32_t kHurrySeconds = 10;
// The zoom between the two root heights moves this many units every this many seconds.
constexpr float kZoomStepHeight = 8.0f;
constexpr float kZoomStepSeconds = 0.03f;

// The least root height that keeps the whole design width on the window.
float WidthKeepingHeight() {
    const Platform::Camera& camera = Platform::Camera::Main();
    return DesignWidthFit::HeightFor(camera.ScreenWidth(), camera.ScreenHeight());
}

// These strings tie RegisterInvokable, InvokeRepeating, CancelInvoke and IsInvoking together; a
// repeating call can be cancelled only under the name it was started with.
constexpr const char* kGameTimer = "UpdateGameTimer";
constexpr const char* kZoomIn = "UpdateRootHeight_ZoomIn";
constexpr const char* kZoomOut = "UpdateRootHeight_ZoomOut";

bool FirstTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 0;
}

bool SecondTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 1;
}

void Show(Platform::Node* node, bool show) {
    if (node != nullptr) {
        node->SetActive(show);
    }
}

}  // namespace

bool HR_InGameManager::Shown(const Platform::Node* node) {
    return node != nullptr && node->ActiveInHierarchy();
}

std::string HR_InGameManager::ClockText(std::int32_t seconds) {
    // Numbers up to 9 get a leading zero ("01:05"); formatted by hand, as the clock ticks every second.
    const auto padded = [](std::int32_t value) {
        return value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
    };
    // Minutes do not roll over into hours: 125 gives "02:05" and 3600 gives "60:00".
    return padded(seconds / 60) + ":" + padded(seconds % 60);
}

// ---- creation and start ------------------------------------------------------------------------

void HR_InGameManager::Awake() {
    _Instance = this;
    GetWorld().SetCloseGuard(this);
    // Registered before anything asks for them by name: FitWindowShape below can already call
    // IsInvoking, and Start may begin a zoom.
    RegisterInvokable(kGameTimer, [this] { UpdateGameTimer(); });
    RegisterInvokable(kZoomIn, [this] { UpdateRootHeight_ZoomIn(); });
    RegisterInvokable(kZoomOut, [this] { UpdateRootHeight_ZoomOut(); });

    if (lbl_GameTimer != nullptr) {
        lbl_GameTimer->SetText(ClockText(iTimerValues));
    }
    UpdatePlaterSize();
    FitWindowShape();

    // Watching a replay is no round of the player's.
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    if (commands == nullptr || !commands->IsReplay()) {
        PlayerProfile::SetiTotalRounds(Orlo::Util::SaturatingAdd(PlayerProfile::iTotalRounds(), 1));
    }
    PlayerProfile::round_Id = Platform::Random::Global().Range(1, 9999);
    const bool versusPlayer = PlayerProfile::round_type == "vs_player" || PlayerProfile::isLiveMode;
    Velmora::Analytics::GameAnalyticsEventTracker::LogRoundStarted(
        GameConfig::APP_NAME, std::to_string(PlayerProfile::round_Id), PlayerProfile::round_type,
        PlayerProfile::round_start_type, versusPlayer ? 2 : 1, 0, versusPlayer ? 0 : 1,
        PlayerProfile::isTutorailMode(), 0, 0, 0, std::nullopt, std::nullopt, std::nullopt);

    Show(m_LaneLock_OverLay_Left, false);
    Show(m_LaneLock_OverLay_Right, false);
    Show(m_TutorialHeaderBg, false);

    HR_PlayerScript* blue = PlayerScript;
    HR_PlayerScript* red = OpponentScript;
    if (blue == nullptr || red == nullptr) {
        return;
    }
    // Tutorial mode is tested before live mode, and both before the rest. In the last branch red
    // follows isAIMode, so with that off the match has two human sides.
    if (PlayerProfile::isTutorailMode()) {
        blue->isAI = false;
        red->isAI = true;
        blue->isDeplayCard = true;
        red->isDeplayCard = false;
        isLockLane = true;
        Show(m_GameTimerBg, false);
        if (SecondTutorialMatch()) {
            iTutorialStapes = 4;
        } else if (FirstTutorialMatch() && tutorial) {
            // The first lesson prepares the scene and starts the count-down itself.
            tutorial->SetUp();
        }
    } else if (PlayerProfile::isLiveMode) {
        blue->isAI = false;
        red->isAI = false;
        blue->isDeplayCard = true;
        red->isDeplayCard = true;
    } else {
        blue->isAI = false;
        red->isAI = PlayerProfile::isAIMode;
        blue->isDeplayCard = true;
        red->isDeplayCard = true;
    }
}

void HR_InGameManager::Start() {
    for (const auto& card : *CardManager::AllCards()) {
        if (card) {
            StartRoutine(HR_Util::GetSkeletonDataFromResourceOrAssetBundle(card->SkeletonData().value_or(""),
                                                                           nullptr));
        }
    }
    PlayerProfile::Setlast_round_result(PlayerProfile::round_result);
    if (MyGameManager* manager = MyGameManager::Instance()) {
        manager->StartMenuMusic();
    }

    if (m_PauseButton != nullptr) {
        if (FirstTutorialMatch()) {
            m_PauseButton->SetActive(false);
        }
        if (auto* button = m_PauseButton->GetComponent<Platform::Button>()) {
            // A real tap passes the button as source, which is what makes PauseButtonOnTap play
            // the tap sound; the back key and the focus change pass nullptr.
            button->OnTap.Add([this] { PauseButtonOnTap(m_PauseButton); });
        }
    }
    if (PlayerScript != nullptr) {
        // Stays false through the count-down; CallToStartGame sets it on both sides when play
        // begins.
        PlayerScript->isUpdateUI = false;
    }
    if (OpponentScript != nullptr) {
        OpponentScript->isUpdateUI = false;
    }

    // The match is the open screen before a count-down can start: the count-down's first step
    // reports it at once, and would otherwise report the screen the player came from.
    PlayerProfile::ui_type = "screen";
    PlayerProfile::ui_name = GameConfig::ScreenName_InGame;
    // The first lesson is not started here because its SetUp, called in Awake, already did so.
    if (PlayerProfile::isTutorailMode()) {
        if (SecondTutorialMatch()) {
            ToStartGame();
        }
    } else if (PlayerProfile::isAIMode || PlayerProfile::isLiveMode) {
        // A live opponent is presented as the computer is.
        StartZoomIn(1.0f);
        // With a versus screen the count-down is not started here and has to follow from that
        // screen.
        if (screens_ != nullptr) {
            screens_->ShowVersusScreen();
        } else {
            ToStartGame();
        }
    } else {
        if (m_UIRoot != nullptr) {
            // No gradual zoom in runs here: the height is set at once, and the flag keeps
            // FitWindowShape aiming at it until StartZoomOut.
            m_UIRoot->SetVirtualHeight(ZoomedHeight());
            aimsAtZoomedHeight_ = true;
        }
        ToStartGame();
    }

    Show(lbl_ConnectedRegion, PlayerProfile::isLiveMode);
    if (const HR_MatchCommands* commands = HR_MatchCommands::Instance();
        commands != nullptr && commands->Setup().connectedRegion && lbl_ConnectedRegion != nullptr) {
        if (auto* label = lbl_ConnectedRegion->GetComponent<Platform::Label>()) {
            label->SetText("Region: " + *commands->Setup().connectedRegion);
        }
    }
}

void HR_InGameManager::OnDestroy() {
    GetWorld().ClearCloseGuard(this);
    // Only this object's own registration is removed: if a newer manager has already put itself in
    // _Instance, resetting it would leave that match without one.
    if (_Instance.Get() == this) {
        _Instance.Reset();
    }
}

// ---- count-down ----------------------------------------------------------------------------------

void HR_InGameManager::ToStartGame() {
    StartRoutine(CallToStartGame());
}

void HR_InGameManager::ReSetCountDown() {
    if (lbl_CountDown == nullptr) {
        return;
    }
    Platform::Node& node = *lbl_CountDown->GetNode();
    // Each word starts at eight times its size and invisible, then shrinks and fades in over 0.7
    // seconds, leaving 0.3 of a one-second step at rest. It has to be called again for each word,
    // because the one before left the label at its end values.
    node.SetLocalScale(8.0f);
    node.SetOpacity(0.0f);
    Platform::TweenScale::Begin(node, 0.7f, Platform::Vec3::One()).curve = Platform::TweenCurve::EaseIn;
    Platform::TweenAlpha::Begin(node, 0.7f, 1.0f);
}

// Takes 0.3 + 3 x 1.0 seconds to "GO!", then 1.0 until the word goes and 0.3 more, so play begins
// after 4.6 seconds. The first lesson has a single 1.0 second step before its word and begins
// after 2.3.
Platform::Routine HR_InGameManager::CallToStartGame() {
    const bool firstTutorial = FirstTutorialMatch();
    // After the versus screen these are the versus screen's own.
    Velmora::Analytics::GameAnalyticsEventTracker::LogUIOpen(GameConfig::APP_NAME, PlayerProfile::ui_type,
                                                             PlayerProfile::ui_name);
    if (PlayerScript != nullptr) {
        PlayerScript->InitAndStart();
    }
    if (OpponentScript != nullptr) {
        OpponentScript->InitAndStart();
    }
    auto countDown = [this](const char* text) {
        if (lbl_CountDown != nullptr) {
            lbl_CountDown->GetNode()->SetActive(true);
            lbl_CountDown->SetText(text);
        }
    };
    if (!firstTutorial) {
        co_await Platform::WaitForSeconds{kBeforeCountDown};
        countDown("3");
        ReSetCountDown();
        co_await Platform::WaitForSeconds{kCountDownStep};
        countDown("2");
        ReSetCountDown();
        co_await Platform::WaitForSeconds{kCountDownStep};
        countDown("1");
        ReSetCountDown();
        MyGameManager::Play(&MyGameManager::StartTheGameSound);
        co_await Platform::WaitForSeconds{kCountDownStep};
        countDown("GO!");
    } else {
        co_await Platform::WaitForSeconds{kCountDownStep};
        countDown("Battle!");
    }

    if (PlayerProfile::isTutorailMode() && tutorial) {
        tutorial->ShowUnLockLaneAnim();
    }
    ReSetCountDown();
    if (firstTutorial && m_My_Container != nullptr) {
        Platform::Vec3 p = m_My_Container->LocalPosition();
        p.y = -15.0f;
        Platform::TweenPosition::Begin(*m_My_Container, 1.0f, p).curve = Platform::TweenCurve::EaseOut;
    }
    StartZoomOut();
    co_await Platform::WaitForSeconds{kCountDownStep};
    if (lbl_CountDown != nullptr) {
        lbl_CountDown->GetNode()->SetActive(false);
    }
    co_await Platform::WaitForSeconds{kAfterCountDown};

    if (PlayerScript != nullptr) {
        PlayerScript->isUpdateUI = true;
    }
    if (OpponentScript != nullptr) {
        OpponentScript->isUpdateUI = true;
    }
    if (PlayerProfile::isTutorailMode()) {
        if (tutorial) {
            tutorial->AfterCountDown();
        }
    } else {
        // The first tick comes at once and shows the starting value. From 3 the label reads 3, 2,
        // 1, 0 at seconds 0 to 3, and the match ends on the tick at second 4. Tutorial matches do
        // not start the clock here.
        InvokeRepeating(kGameTimer, 0.0f, kClockTick);
    }
    if (PlayerProfile::isAIMode && PlayerScript != nullptr) {
        PlayerScript->UpdateLaneColliderSize(2.0f);
    }
}

// ---- clock ---------------------------------------------------------------------------------------

void HR_InGameManager::UpdateGameTimer() {
    if (isGameOver) {
        CancelInvoke(kGameTimer);
        return;
    }
    // The side with less health loses: 30 for blue against 45 for red makes blue lose, and equal
    // values are a draw. A missing side counts as 0.
    if (iTimerValues < 0) {
        CancelInvoke(kGameTimer);
        const float blue = PlayerScript != nullptr ? PlayerScript->fCurrentHeath : 0.0f;
        const float red = OpponentScript != nullptr ? OpponentScript->fCurrentHeath : 0.0f;
        GameOverScreen(red > blue, blue == red);
    } else {
        UpdateGameTimerLable();
    }
    // Also runs on the deciding tick, so the value is already -2 when GameOverRoutine reads it a
    // frame later and takes its "Time's Up" branch.
    iTimerValues -= 1;
}

void HR_InGameManager::UpdateGameTimerLable() {
    if (lbl_GameTimer == nullptr) {
        return;
    }
    lbl_GameTimer->SetText(ClockText(iTimerValues));
    Platform::Node& node = *lbl_GameTimer->GetNode();
    // Equality, not less-or-equal, so the pulse and the buzzer start once, at the tick that shows
    // 10. The pulse swings between 1.25 and 1 until the tick at 0.
    if (iTimerValues == kHurrySeconds) {
        node.SetLocalScale(1.25f);
        lbl_GameTimer->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        auto& pulse = Platform::TweenScale::Begin(node, 0.5f, Platform::Vec3::One());
        pulse.curve = Platform::TweenCurve::EaseOut;
        pulse.style = Platform::Tweener::Style::PingPong;
        pulse.loops = 0;
        pulse.readBy = Platform::Tweener::ReadBy::DrawingOnly;
        MyGameManager::Play(&MyGameManager::Timer_buzzer);
    } else if (iTimerValues == 0) {
        // Replaces the pulse: the last second stands still.
        Platform::TweenScale::Begin(node, 0.0f, Platform::Vec3::One());
        node.SetLocalScale(1.0f);
    }
}

// ---- damage and the end --------------------------------------------------------------------------

void HR_InGameManager::ReduceHealthBarFor(bool isForBlue, float fBy) {
    HR_PlayerScript* hit = isForBlue ? PlayerScript : OpponentScript;
    HR_PlayerScript* other = isForBlue ? OpponentScript : PlayerScript;
    if (hit == nullptr || other == nullptr) {
        return;
    }
    hit->ReduceHealthBarBy(fBy);
    // Follows the reduction, so the other side's crown is given the health left after this hit.
    // With either side missing no damage is done at all.
    other->UpdateCrown(hit->HealthValue());
}

void HR_InGameManager::GameOverScreen(bool isBlueLose, bool isDraw) {
    // The clock may decide in one frame and a bull score in the next, before the end sequence
    // marks the match over: the first decision stands, and from now on no hit counts.
    if (outcomeDecided_) {
        return;
    }
    outcomeDecided_ = true;
    decidedBlueLose_ = isBlueLose;
    decidedDraw_ = isDraw;
    // Set now rather than in the routine a frame later, so the clock, the keyboard play and the
    // drag hint, which read this flag, stop the next time they run.
    isGameOver = true;
    StartRoutine(GameOverRoutine(isBlueLose, isDraw));
}

void HR_InGameManager::ShowOutcome(bool isBlueLose, bool isDraw) {
    if (isDraw) {
        ShowTutorialText(lbl_YourGameStatusText, "Tie", 100.0f, true);
        ShowTutorialText(lbl_OppGameStatusText, "Tie", 100.0f, false);
    } else {
        ShowTutorialText(lbl_YourGameStatusText, isBlueLose ? "YOU LOSe" : "YOU WIN", 100.0f, true);
        ShowTutorialText(lbl_OppGameStatusText, isBlueLose ? "YOU WIN" : "YOU LOSe", 100.0f, false);
    }
}

Platform::Routine HR_InGameManager::GameOverRoutine(bool isBlueLose, bool isDraw) {
    co_await Platform::NextFrame{};
    isGameOver = true;
    const bool firstTutorial = FirstTutorialMatch();
    if (firstTutorial) {
        ShowTutorialText(lbl_YourGameStatusText, "YOU WIN", 100.0f, true);
        co_await Platform::WaitForSeconds{3.0f};
    } else if (iTimerValues > 0) {
        ShowOutcome(isBlueLose, isDraw);
        co_await Platform::WaitForSeconds{3.0f};
    } else {
        ShowTutorialText(lbl_YourGameStatusText, "Time's Up", 100.0f, true);
        ShowTutorialText(lbl_OppGameStatusText, "Time's Up", 100.0f, false);
        // This wait must stay longer than the 1.7 seconds before a banner leaves: SlideBanner
        // starts its exit then, on the same labels, and would push the outcome text away if that
        // were already shown.
        co_await Platform::WaitForSeconds{2.0f};
        ShowOutcome(isBlueLose, isDraw);
        co_await Platform::WaitForSeconds{1.5f};
    }
    // Stored before the screen node is shown, so whatever reads the result on opening finds it
    // complete.
    hasResult = true;
    resultBlueLose = isBlueLose;
    resultDraw = isDraw;
    Show(firstTutorial ? tutorialGameOverScreen : gameOverScreen, true);
    if (screens_ != nullptr) {
        screens_->ShowGameOverScreen(firstTutorial, isBlueLose, isDraw);
    }
}

void HR_InGameManager::ShowTutorialText(Platform::Label* label, const std::string& sMsg, float fontSize,
                                        bool isMoveFromLeft) {
    if (label != nullptr) {
        StartRoutine(SlideBanner(label, sMsg, fontSize, isMoveFromLeft));
    }
}

// sMsg is taken by value because the routine goes on after its caller has returned; a reference to
// the caller's temporary string would dangle after the first co_await.
Platform::Routine HR_InGameManager::SlideBanner(Platform::Label* label, std::string sMsg, float fontSize,
                                                bool isMoveFromLeft) {
    co_await Platform::NextFrame{};
    Platform::Node& node = *label->GetNode();
    node.SetActive(true);
    label->SetText(sMsg);
    label->SetFontSize(fontSize);
    // The two directions use different heights, so both banners can be read at the same time.
    // Sliding in takes 0.5 of the 1.7 seconds waited below, so the text rests in the middle for
    // 1.2.
    const float y = isMoveFromLeft ? -150.0f : 150.0f;
    node.SetLocalPosition({isMoveFromLeft ? -900.0f : 900.0f, y, 0.0f});
    Platform::TweenPosition::Begin(node, 0.5f, {0.0f, y, 0.0f}).curve = Platform::TweenCurve::EaseIn;
    co_await Platform::WaitForSeconds{1.7f};
    Platform::TweenPosition::Begin(node, 0.5f, {isMoveFromLeft ? 900.0f : -900.0f, y, 0.0f}).curve =
        Platform::TweenCurve::EaseOut;
}

// ---- zoom and size -------------------------------------------------------------------------------

void HR_InGameManager::StartZoomIn(float delay) {
    aimsAtZoomedHeight_ = true;
    // Cancelling the opposite zoom is essential: one adds 8 units and the other takes 8 away at
    // the same pace, so together neither would arrive. The flag set above tells FitWindowShape
    // which end the view is heading for.
    CancelInvoke(kZoomOut);
    InvokeRepeating(kZoomIn, delay, kZoomStepSeconds);
}

void HR_InGameManager::StartZoomOut() {
    aimsAtZoomedHeight_ = false;
    CancelInvoke(kZoomIn);
    InvokeRepeating(kZoomOut, 0.0f, kZoomStepSeconds);
}

float HR_InGameManager::NormalHeight() const {
    // When the width-keeping height exceeds both constants, the normal and the zoomed height are
    // equal and a zoom between them ends at once.
    return std::max(kNormalHeight, WidthKeepingHeight());
}

float HR_InGameManager::ZoomedHeight() const {
    return std::max(kZoomedHeight, WidthKeepingHeight());
}

void HR_InGameManager::UpdateRootHeight_ZoomIn() {
    // Both zooms read their end afresh at each step, so a window resized midway moves the end with
    // it. A distance of 80 units takes ten steps, about 0.3 seconds.
    if (m_UIRoot == nullptr || m_UIRoot->VirtualHeight() >= ZoomedHeight()) {
        CancelInvoke(kZoomIn);
        return;
    }
    m_UIRoot->SetVirtualHeight(m_UIRoot->VirtualHeight() + kZoomStepHeight);
}

void HR_InGameManager::UpdateRootHeight_ZoomOut() {
    const float normal = NormalHeight();
    if (m_UIRoot == nullptr || m_UIRoot->VirtualHeight() <= normal) {
        CancelInvoke(kZoomOut);
        return;
    }
    // Never below the height that keeps the field's width on screen.
    m_UIRoot->SetVirtualHeight(std::max(m_UIRoot->VirtualHeight() - kZoomStepHeight, normal));
}

void HR_InGameManager::FitWindowShape() {
    const Platform::Camera& camera = Platform::Camera::Main();
    if (m_UIRoot == nullptr ||
        (camera.ScreenWidth() == screenWidth_ && camera.ScreenHeight() == screenHeight_)) {
        return;
    }
    // Remembered even when a zoom is running, so the same change is not handled again on the next
    // frame.
    screenWidth_ = camera.ScreenWidth();
    screenHeight_ = camera.ScreenHeight();
    // A running zoom reads the new ends itself; a resting view moves to the end it rests at.
    if (IsInvoking(kZoomIn) || IsInvoking(kZoomOut)) {
        return;
    }
    m_UIRoot->SetVirtualHeight(aimsAtZoomedHeight_ ? ZoomedHeight() : NormalHeight());
}

void HR_InGameManager::UpdatePlaterSize() {
    const Platform::Camera& camera = Platform::Camera::Main();
    if (camera.ScreenHeight() <= 0) {
        return;
    }
    const float ratio = static_cast<float>(camera.ScreenWidth()) / static_cast<float>(camera.ScreenHeight());
    // A ratio of 0.5 gives 1.0; 1080 by 2280 gives 0.474 and a scale of about 0.945. A 9 by 16
    // window gives 1.13, outside the limits below, and then the bands keep the scale they have.
    const float a = (ratio - 0.5f) * 2.1f + 1.0f;
    if (a > 0.9f && a < 1.1f) {
        for (Platform::Node* container : {m_My_Container, m_Opp_Container}) {
            if (container != nullptr) {
                container->SetLocalScale({a, a, 1.0f});
            }
        }
        // The view keeps its whole width: what a smaller band leaves beside it stays covered.
        for (Platform::Node* fill : listBandSideFills) {
            // Widened by the inverse factor: bands scaled to 0.945 give about 1.058 here.
            fill->SetLocalScale({1.0f / a, 1.0f, 1.0f});
            fill->SetActive(true);
        }
    }
}

// ---- pause, focus and the back key ---------------------------------------------------------------

void HR_InGameManager::PauseButtonOnTap(Platform::Node* source) {
    if (Shown(m_PowerCard)) {
        return;
    }
    if (source != nullptr) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    // The other player's game goes on, and so does this one under the pause screen.
    if (!InLiveMatch()) {
        // ResumeFromPause puts the scale back to 1, or leaves the resuming to the pause screen
        // when screens_ is set.
        Platform::Time::SetTimeScale(0.0f);
    }
    Show(m_PauseScreen, true);
}

void HR_InGameManager::HideOppHealthOuterBg() {
    if (OpponentScript != nullptr) {
        OpponentScript->HideHealthOuterBg();
    }
}

// The pause comes when the window gets the focus back, not when it loses it, and not over the
// overlays tested here or a finished match.
void HR_InGameManager::OnApplicationFocus(bool hasFocus) {
    // A live match played on while the window was away; nothing to pause.
    if (hasFocus && !Shown(vsScreen) && !Shown(avatarNickNameScript) && !isGameOver &&
        PlayerProfile::iTutorailIndex() != 0 && !Shown(m_PowerCard) && !InLiveMatch()) {
        PauseButtonOnTap(nullptr);
    }
}

void HR_InGameManager::Update(float /*dt*/) {
    FitWindowShape();
    if (Platform::Input::Instance().BackKeyDown()) {
        BackKeyPressed();
    }
}

void HR_InGameManager::BackKeyPressed() {
    // The overlay on top goes first: versus, unlock, picker, results, then the pause screen; during
    // play the back key pauses. Without registered screens only the pause veil answers.
    HR_MatchScreens* screens = screens_;
    // The first overlay found shown takes the key, even when there is no screens_ to answer it, so
    // a lower one does not react beneath it.
    if (Shown(m_LeavePrompt)) {
        if (screens != nullptr) {
            screens->LeavePromptBack();
        }
    } else if (Shown(vsScreen)) {
        if (screens != nullptr) {
            screens->VersusScreenBack();
        }
    } else if (Shown(unlockCard)) {
        if (screens != nullptr) {
            screens->UnlockCardBack();
        }
    } else if (Shown(avatarNickNameScript)) {
        if (screens != nullptr) {
            screens->AvatarPickerBack();
        }
    } else if (Shown(gameOverScreen)) {
        if (screens != nullptr) {
            screens->GameOverScreenBack();
        }
    } else if (Shown(tutorialGameOverScreen)) {
        if (screens != nullptr) {
            screens->TutorialGameOverScreenBack();
        }
    } else if (Shown(m_PowerCard)) {
        // The power-card lesson waits for the card; the back key does nothing.
    } else if (Shown(m_PauseScreen)) {
        ResumeFromPause();
    } else if (Shown(m_PauseButton) && InLiveMatch() && screens != nullptr) {
        // Without screens_ a live match falls through to the next branch and opens the pause
        // screen instead. Start hides the pause button in the first lesson, so while it stays
        // hidden the back key does nothing during play.
        screens->ShowLeavePrompt(false);
    } else if (Shown(m_PauseButton)) {
        PauseButtonOnTap(nullptr);
    }
}

void HR_InGameManager::ResumeFromPause() {
    if (screens_ != nullptr) {
        screens_->PauseScreenResume();
        return;
    }
    Platform::Time::SetTimeScale(1.0f);
    Show(m_PauseScreen, false);
}

// ---- live matches --------------------------------------------------------------------------------

bool HR_InGameManager::InLiveMatch() const {
    // Turns false as soon as the match is decided or left, and from then on pause, back key and
    // window close behave as in other matches.
    return PlayerProfile::isLiveMode && !outcomeDecided_ && !leftLiveMatch_;
}

void HR_InGameManager::LeaveLiveMatch() {
    if (!InLiveMatch()) {
        return;
    }
    // Set first, so a second call returns above and the event is raised once. The event comes
    // last, when the flags, the clock and the profile are already settled for its listeners.
    leftLiveMatch_ = true;
    isGameOver = true;
    CancelInvoke(kGameTimer);
    PlayerProfile::round_result = "abandoned";
    PlayerProfile::Setlast_round_result(PlayerProfile::round_result);
    OnLeftLiveMatch.Raise();
}

bool HR_InGameManager::HoldClose() {
    if (!InLiveMatch() || screens_ == nullptr) {
        // Without screens_ no prompt could be shown, so the window is allowed to close rather than
        // being held with no way to answer.
        return false;
    }
    screens_->ShowLeavePrompt(true);
    return true;
}

}  // namespace HornRush
