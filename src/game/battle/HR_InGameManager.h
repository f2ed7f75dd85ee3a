#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Signal.h"
#include "platform/scene/CloseGuard.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Label;
class Node;
class UIRoot;
}  // namespace Platform

namespace HornRush {

class HR_InGameTutorial;
class HR_MatchScreens;
class HR_PlayerScript;

// Steps of the first tutorial match.
enum class FTUE { NONE = 0, ONE = 1, SECOND = 2, THIRD = 3, FINISHED = 4 };

// Runs one match: chooses who controls each side, counts down, runs the clock, routes damage,
// decides and announces the outcome and hands over to the result screen. Owns the match-wide
// flags every battle part reads each frame.
class HR_InGameManager : public Platform::Component, public Platform::CloseGuard {
public:
    // The controller of the current match, or nullptr outside the match scene. Inline: bulls,
    // sides and slots ask for it every frame.
    static HR_InGameManager* Instance() { return _Instance.Get(); }

    // --- sides and match state ------------------------------------------------------------------
    // Blue and red; blue is at the bottom unless the match setup shows red there.
    HR_PlayerScript* PlayerScript = nullptr;
    HR_PlayerScript* OpponentScript = nullptr;
    // The match clock's length in seconds; the clock ends the match one tick after it shows 00:00.
    static constexpr std::int32_t kMatchSeconds = 105;
    std::int32_t iTimerValues = kMatchSeconds;
    bool isGameOver = false;
    bool isWaitingForTap = false;
    bool isLockLane = false;
    std::int32_t iTutorialStapes = -1;
    FTUE eFTUEStep = FTUE::NONE;

    // --- presentation elements (assigned in the scene) ------------------------------------------
    Platform::Label* lbl_GameTimer = nullptr;
    Platform::Node* m_GameTimerBg = nullptr;
    Platform::Label* lbl_CountDown = nullptr;
    Platform::Label* lbl_YourGameStatusText = nullptr;
    Platform::Label* lbl_OppGameStatusText = nullptr;
    Platform::Node* m_PauseButton = nullptr;
    Platform::Node* m_PauseScreen = nullptr;
    Platform::UIRoot* m_UIRoot = nullptr;
    Platform::Node* m_My_Container = nullptr;
    Platform::Node* m_Opp_Container = nullptr;
    Platform::Node* m_My_CrownBase = nullptr;
    Platform::Node* m_Opp_CrownBase = nullptr;
    Platform::Node* m_Red_flag = nullptr;
    Platform::Node* m_Blue_flag = nullptr;
    std::vector<Platform::Node*> listBluePlayerCrown;
    std::vector<Platform::Node*> listRedPlayerCrown;
    // Beneath each band and strip, the view's width wide whatever the sides' scale.
    std::vector<Platform::Node*> listBandSideFills;
    Platform::Node* lbl_ConnectedRegion = nullptr;
    // The tutorial's elements.
    Platform::Node* m_TutorialHeaderBg = nullptr;
    Platform::Label* lbl_TutorialText = nullptr;
    Platform::Node* m_PowerCard = nullptr;
    Platform::Node* m_LaneLock_OverLay_Left = nullptr;
    Platform::Node* m_LaneLock_OverLay_Right = nullptr;
    Platform::Node* dragDropHand = nullptr;
    // Overlays of the screens built on this controller.
    Platform::Node* vsScreen = nullptr;
    Platform::Node* unlockCard = nullptr;
    Platform::Node* avatarNickNameScript = nullptr;
    Platform::Node* gameOverScreen = nullptr;
    Platform::Node* tutorialGameOverScreen = nullptr;
    Platform::Node* m_LeavePrompt = nullptr;

    // --- the screens around the match and the first lesson ---------------------------------------
    // Registers the screens (nullptr: none; the count-down then starts at once and the pause veil
    // resumes on a tap). Their owner unregisters them before it goes.
    void SetScreens(HR_MatchScreens* screens) { screens_ = screens; }
    HR_MatchScreens* Screens() const { return screens_; }
    // The in-match tutorial of this scene, whose steps the controller starts.
    Platform::Ref<HR_InGameTutorial> tutorial;

    // The outcome, decided once: by the clock or by a knock-out, whichever comes first; nothing that
    // happens later (a hit in the next frame) changes it or starts a second end.
    bool OutcomeDecided() const { return outcomeDecided_; }
    bool DecidedBlueLose() const { return decidedBlueLose_; }
    bool DecidedDraw() const { return decidedDraw_; }

    // The outcome handed to the result screen (also kept for tests and the headless players).
    bool hasResult = false;
    bool resultBlueLose = false;
    bool resultDraw = false;

    // --- operations -------------------------------------------------------------------------------
    void ReduceHealthBarFor(bool isForBlue, float fBy);
    void ToStartGame();
    void GameOverScreen(bool isBlueLose, bool isDraw);
    void ShowTutorialText(Platform::Label* label, const std::string& sMsg, float fontSize,
                          bool isMoveFromLeft);
    void PauseButtonOnTap(Platform::Node* source);
    void HideOppHealthOuterBg();
    void UpdateGameTimer();
    void UpdateGameTimerLable();
    void UpdateRootHeight_ZoomIn();
    void UpdateRootHeight_ZoomOut();
    void UpdatePlaterSize();
    void ReSetCountDown();
    // The back key's first applicable action.
    void BackKeyPressed();
    // Leaves the pause screen (or, without screens, the pause veil) and lets the match run on.
    void ResumeFromPause();

    // --- live matches -----------------------------------------------------------------------------
    // A live match still being played: it never pauses (the other player's game goes on), and
    // quitting, the back key and the pause screen's way out ask before leaving it.
    bool InLiveMatch() const;
    // The player agreed to leave the live match: it ends here as "abandoned" (round_result and
    // last_round_result), nothing more is played on this side, and OnLeftLiveMatch is raised, once,
    // before the scene goes, so that whoever runs the live room tells the other side.
    void LeaveLiveMatch();
    bool LeftLiveMatch() const { return leftLiveMatch_; }
    Platform::Signal<> OnLeftLiveMatch;
    // Window close: held while a live match is played, to ask first.
    bool HoldClose() override;

    static std::string ClockText(std::int32_t seconds);
    static constexpr float kZoomedHeight = 1400.0f;
    static constexpr float kNormalHeight = 1280.0f;
    // The two ends of the zoom on this window: 1280 and 1400, raised on a window narrower than 9:16
    // so that the whole field width stays on screen.
    float NormalHeight() const;
    float ZoomedHeight() const;

protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    bool outcomeDecided_ = false;
    bool leftLiveMatch_ = false;
    bool decidedBlueLose_ = false;
    bool decidedDraw_ = false;
    // Follows a window that changes shape: the resting height moves to the new window's end.
    void FitWindowShape();
    Platform::Routine CallToStartGame();
    Platform::Routine GameOverRoutine(bool isBlueLose, bool isDraw);
    Platform::Routine SlideBanner(Platform::Label* label, std::string sMsg, float fontSize,
                                  bool isMoveFromLeft);
    void ShowOutcome(bool isBlueLose, bool isDraw);
    void StartZoomIn(float delay);
    void StartZoomOut();
    static bool Shown(const Platform::Node* node);

    static inline Platform::Ref<HR_InGameManager> _Instance;
    int screenWidth_ = 0;  // the window shape the root height was last fitted to
    int screenHeight_ = 0;
    bool aimsAtZoomedHeight_ = false;  // the view rests at (or zooms toward) ZoomedHeight()
    HR_MatchScreens* screens_ = nullptr;
};

}  // namespace HornRush
