/*
 * Runs the result screen from the end of a match to the next scene. Present copies what it needs
 * from both players and starts a routine that slides the two halves in, reports the round,
 * advances the tutorial and shows the crowns. Blue and red are the match's sides, while top and
 * bottom depend on the device; PlayingRed and BottomLoses translate between them. Crowns reach the
 * profile at most once, through UpdateCrown or, when the player leaves early, through
 * StoreBlueCrowns, which share one flag. The buttons run LeaveSteps before loading a scene or
 * opening the nickname picker.
 */
#include "game/shell/screens/HR_GameOverScript.h"

#include "game/battle/FieldView.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/Replay.h"
#include "game/shell/screens/HR_LivePanel.h"
#include "platform/log/Log.h"

#include <algorithm>

#include "analytics/attribution/AdjustManager.h"
#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "framework/util/UtilMath.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_Util.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/AvatarNickNameScript.h"
#include "game/shell/screens/FtueReport.h"
#include "game/shell/screens/HR_UnlockCard.h"
#include "game/shell/screens/ScreenAnchor.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenColor.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

// The other side's health share at or below which the result awards two crowns and one. These are
// not the match's own bounds (0.34 and 0.67, shown on the crown column while playing): the two
// counts can differ for the same final health, and the result's count is the one stored.
constexpr float kResultTwoCrownsHealth = 0.33f;
constexpr float kResultOneCrownHealth = 0.66f;

using Platform::TweenCurve;
using Platform::Vec3;

const Platform::Color kLockedTint{0.7f, 0.7f, 0.7f, 0.8f};
constexpr float kTutorialLockSeconds = 3.0f;

Platform::Node* NodeOf(Platform::Component* component) {
    return component != nullptr ? component->GetNode() : nullptr;
}

void SetSprite(Platform::Node* node, const std::string& sprite) {
    if (node == nullptr) {
        return;
    }
    if (auto* widget = node->GetComponent<Platform::Sprite>()) {
        widget->SetSpriteName(sprite);
    }
}

void SetText(Platform::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

void MoveTo(Platform::Node* node, float seconds, Vec3 to, TweenCurve curve = TweenCurve::Linear) {
    if (node != nullptr) {
        Platform::TweenPosition::Begin(*node, seconds, to).curve = curve;
    }
}

void FadeTo(Platform::Node* node, float seconds, float opacity) {
    if (node != nullptr) {
        Platform::TweenAlpha::Begin(*node, seconds, opacity);
    }
}

void SetOpacity(Platform::Node* node, float opacity) {
    if (node != nullptr) {
        node->SetOpacity(opacity);
    }
}

// A crown pops in (scale and fade over 0.3 s) after `delay`, then bobs gently for good.
void AnimateCrown(Platform::Node& crown, float delay) {
    Platform::TweenScale& scale = Platform::TweenScale::Begin(crown, 0.3f, Vec3::One());
    scale.delay = delay;
    Platform::TweenAlpha& fade = Platform::TweenAlpha::Begin(crown, 0.3f, 1.0f);
    fade.delay = delay;
    // The bob swings between the resting height and 5 units above it, one second each way, and
    // waits for the same delay as the pop-in.
    const Vec3 at = crown.LocalPosition();
    Platform::TweenPosition& bob = Platform::TweenPosition::Begin(crown, 1.0f, {at.x, at.y + 5.0f, at.z});
    bob.curve = TweenCurve::EaseInOut;
    bob.style = Platform::Tweener::Style::PingPong;
    bob.loops = 0;
    bob.delay = delay;
}

// The avatar, sized to 140 units high.
void ShowIcon(Platform::Node* icon, const std::string& sprite) {
    if (icon == nullptr) {
        return;
    }
    icon->SetOpacity(1.0f);
    SetSprite(icon, sprite);
    HR_Util::SetObjectBySizeHeight(140, icon);
}

}  // namespace

// Copies health, avatar sprite name and player name out of the match object, so the result screen
// does not need it afterwards. A missing player or widget leaves the field at its default.
HR_GameOverScript::Side HR_GameOverScript::SideOf(const HR_PlayerScript* side) {
    Side view;
    if (side == nullptr) {
        return view;
    }
    view.health = side->HealthValue();
    if (side->m_PlayerIcon != nullptr) {
        if (const auto* sprite = side->m_PlayerIcon->GetComponent<Platform::Sprite>()) {
            view.avatar = sprite->SpriteName();
        }
    }
    if (side->lbl_PlayerName != nullptr) {
        view.name = side->lbl_PlayerName->Text();
    }
    return view;
}

// Turns the health the opponent has left into crowns, checking from the lowest bound up so the
// best award wins. Bounds are inclusive: 0 gives 3, 0.33 gives 2, 0.5 gives 1 and 0.7 gives none.
int HR_GameOverScript::CrownsFor(float opponentHealth) {
    if (opponentHealth <= 0.0f) {
        return 3;
    }
    if (opponentHealth <= kResultTwoCrownsHealth) {
        return 2;
    }
    if (opponentHealth <= kResultOneCrownHealth) {
        return 1;
    }
    return 0;
}

void HR_GameOverScript::Awake() {
    RegisterInvokable("EnableButtons", [this] { EnableButtons(); });
    for (Platform::Button* button : {m_ContinueButton, m_MainMenuButton, m_WatchReplayButton}) {
        if (button != nullptr) {
            // While the tutorial holds the buttons they show only the hold tint.
            button->disabledTint = Platform::Color::White();
        }
    }
    if (m_ContinueButton != nullptr) {
        m_ContinueButton->OnTap.Add([this] { ReplayButtonOnTap(true); });
    }
    if (m_WatchReplayButton != nullptr) {
        m_WatchReplayButton->OnTap.Add([this] { WatchReplayButtonOnTap(true); });
    }
    if (m_MainMenuButton != nullptr) {
        m_MainMenuButton->OnTap.Add([this] { MainMenuButtonOnTap(true); });
    }
}

void HR_GameOverScript::Present(bool isBlueLose, const HR_PlayerScript* PlayerScript,
                                const HR_PlayerScript* OpponentScript, bool isDraw) {
    Present(isBlueLose, SideOf(PlayerScript), SideOf(OpponentScript), isDraw);
}

void HR_GameOverScript::Present(bool isBlueLose, const Side& blue, const Side& red, bool isDraw) {
    GetNode()->SetActive(true);
    StartRoutine(ShowGameOverScreen(isBlueLose, blue, red, isDraw));
}

// Shows one side's crowns and, when that side is this device's player, adds them to the profile.
// Both teams pass through here, so a red player's crowns are stored by the call with isBlueTeam
// false.
int HR_GameOverScript::UpdateCrown(float opponentHealth, bool isBlueTeam) {
    const int n = ShowCrowns(opponentHealth, isBlueTeam);
    // Only this device's player keeps crowns, and only once (leaving early may have stored them).
    if (isBlueTeam != PlayingRed() && !playerCrownsStored_) {
        // Set even for zero crowns or a replay, so StoreBlueCrowns has nothing left to do; a
        // replay shows crowns but never adds them.
        playerCrownsStored_ = true;
        if (n > 0 && !WatchingReplay()) {
            PlayerProfile::SetCrown(Orlo::Util::SaturatingAdd(PlayerProfile::Crown(), n));
        }
    }
    return n;
}

// Greys and hides the side's crowns, gilds the first n and pops in up to three, grey ones
// included. With n = 2 the row is gold, gold, grey, appearing at 0, 0.25 and 0.5 s. The count
// returned is the earned one, even if fewer crown nodes are assigned.
int HR_GameOverScript::ShowCrowns(float opponentHealth, bool isBlueTeam) {
    const std::vector<Platform::Node*>& crowns = isBlueTeam ? listMyCrownSprite : listOppCrownSprite;
    for (Platform::Node* crown : crowns) {
        if (crown != nullptr) {
            SetSprite(crown, "Gray_Crown");
            crown->SetLocalScale(0.0f);
            crown->SetOpacity(0.0f);
        }
    }
    const int n = CrownsFor(opponentHealth);
    for (int i = 0; i < n && i < static_cast<int>(crowns.size()); ++i) {
        SetSprite(crowns[static_cast<std::size_t>(i)], "Gold_Crown");
    }
    for (std::size_t i = 0; i < crowns.size() && i < 3; ++i) {
        if (crowns[i] != nullptr) {
            AnimateCrown(*crowns[i], 0.25f * static_cast<float>(i));
        }
    }
    return n;
}

// Sets the state the animation starts from: texts, textures and sizes are final, while the
// opacities and the stands' x positions are only where the routine's tweens begin. It therefore
// has to run before the first move.
void HR_GameOverScript::LayOut(bool isBlueLose, bool isDraw) {
    for (const auto* list : {&listMyCrownSprite, &listOppCrownSprite}) {
        for (Platform::Node* crown : *list) {
            if (crown != nullptr) {
                crown->SetLocalScale(0.0f);
            }
        }
    }
    Platform::Node* top = NodeOf(BgTop);
    Platform::Node* bottom = NodeOf(BgBottom);
    const float width = BgTopAnchor != nullptr ? BgTopAnchor->Width() : 720.0f;
    SetOpacity(top, 0.2f);
    SetOpacity(bottom, 0.2f);
    SetOpacity(NodeOf(m_ContinueButton), 0.0f);
    SetOpacity(NodeOf(m_MainMenuButton), 0.0f);
    SetOpacity(NodeOf(m_WatchReplayButton), 0.0f);
    SetOpacity(BgCenter, 0.0f);

    // The device's own side has the bottom half (red's on red's device in a live match); the
    // centre band sits at this height of the screen, and the winner's half is the larger one.
    const bool bottomLose = BottomLoses(isBlueLose);
    // If the bottom loses, it gets the lowest 40% of the screen and the top the other 60%; a win
    // swaps this and a draw splits it evenly.
    const float split = isDraw ? 0.5f : (bottomLose ? 0.4f : 0.6f);
    if (BgCenterAnchor != nullptr) {
        BgCenterAnchor->SetEdges(split, split);
    }
    if (BgTopAnchor != nullptr) {
        BgTopAnchor->SetEdges(split, 1.0f);
    }
    if (BgBottomAnchor != nullptr) {
        BgBottomAnchor->SetEdges(0.0f, split);
    }

    if (isDraw) {
        SetText(lbl_BluePlayerStatus, "TIE");
        SetText(lbl_RedPlayerStatus, "TIE");
    } else {
        SetText(lbl_BluePlayerStatus, isBlueLose ? "YOU LOSE" : "YOU WIN");
        SetText(lbl_RedPlayerStatus, isBlueLose ? "YOU WIN" : "YOU LOSE");
    }
    if (BgTop != nullptr && BgBottom != nullptr) {
        BgTop->SetSpriteName(!isDraw && bottomLose ? textureWin : textureLost);
        BgBottom->SetSpriteName(!isDraw && !bottomLose ? textureWin : textureLost);
        if (isDraw) {
            BgTop->SetSize({width, 700.0f});
            BgBottom->SetSize({width, 700.0f});
            // A draw uses the same texture twice, the bottom one mirrored vertically; the other
            // branch sets the scale back to 1.
            BgBottom->GetNode()->SetLocalScale({1.0f, -1.0f, 1.0f});
        } else {
            // Each half covers its own band, 3 units past both edges so no seam shows.
            BgTop->SetSize({width, BgTopAnchor->Height() + 6.0f});
            BgBottom->SetSize({width, BgBottomAnchor->Height() + 6.0f});
            BgBottom->GetNode()->SetLocalScale(1.0f);
        }
    }

    // The top stand is turned round to face the top of the screen; the bottom one is upright.
    struct Stand {
        float topScale, topY, bottomScale, bottomY;
    };
    // The winner's stand is larger and nearer the centre: when the bottom loses, the top one has
    // scale 1.8 at height 360 and the bottom one 1.2 at -460.
    const Stand stand =
        isDraw ? Stand{-1.5f, 410.0f, 1.5f, -410.0f}
               : (bottomLose ? Stand{-1.8f, 360.0f, 1.2f, -460.0f} : Stand{-1.2f, 460.0f, 1.8f, -360.0f});
    Platform::Node* topStand = PlayingRed() ? m_BluePlayerBase : m_RedPlayerBase;
    Platform::Node* bottomStand = PlayingRed() ? m_RedPlayerBase : m_BluePlayerBase;
    if (topStand != nullptr) {
        topStand->SetLocalScale(stand.topScale);
        // The stands wait 1200 units out to either side, already at their final height; the
        // routine later moves only x to 0.
        topStand->SetLocalPosition({1200.0f, stand.topY, 0.0f});
    }
    if (bottomStand != nullptr) {
        bottomStand->SetLocalScale(stand.bottomScale);
        bottomStand->SetLocalPosition({-1200.0f, stand.bottomY, 0.0f});
    }
}

// Plays the result step by step, waiting between the steps. The sides are taken by value because
// the routine outlives the call, and a reference to the caller's temporaries would dangle after
// the first wait. The tutorial screen skips the animated part and goes on to the reporting.
Platform::Routine HR_GameOverScript::ShowGameOverScreen(bool isBlueLose, Side blue, Side red, bool isDraw) {
    // Kept before the first wait, so that leaving in the middle of the animation can still count
    // the crowns.
    outcomeKnown_ = true;
    redHealth_ = red.health;
    blueHealth_ = blue.health;
    Platform::Node* top = NodeOf(BgTop);
    Platform::Node* bottom = NodeOf(BgBottom);

    // Step 0.
    ScreenKit::Show(m_StarSkeleton, false);
    ScreenKit::Show(m_RainSkeleton, false);
    if (isTutorialScreen) {
        co_await Platform::WaitForSeconds{0.0f};
    } else {
        LayOut(isBlueLose, isDraw);
        // The halves start 1000 units out, overshoot the centre by 30 in 0.3 s and are brought
        // back to 0 in a further 0.1 s, which gives the impact its bounce.
        if (top != nullptr) {
            top->SetLocalPosition({0.0f, 1000.0f, 0.0f});
        }
        if (bottom != nullptr) {
            bottom->SetLocalPosition({0.0f, -1000.0f, 0.0f});
        }
        co_await Platform::WaitForSeconds{0.1f};

        // Step 1: the halves slam in.
        MoveTo(top, 0.3f, {0.0f, -30.0f, 0.0f}, TweenCurve::EaseOut);
        MoveTo(bottom, 0.3f, {0.0f, 30.0f, 0.0f}, TweenCurve::EaseOut);
        FadeTo(top, 0.2f, 1.0f);
        FadeTo(bottom, 0.2f, 1.0f);
        co_await Platform::WaitForSeconds{0.3f};

        // Step 2: the band, the stands and the buttons.
        FadeTo(BgCenter, 0.1f, 1.0f);
        MoveTo(top, 0.1f, {}, TweenCurve::EaseOut);
        MoveTo(bottom, 0.1f, {}, TweenCurve::EaseOut);
        for (Platform::Node* base : {m_RedPlayerBase, m_BluePlayerBase}) {
            if (base != nullptr) {
                MoveTo(base, 0.5f, {0.0f, base->LocalPosition().y, 0.0f}, TweenCurve::EaseOut);
            }
        }
        FadeTo(NodeOf(m_ContinueButton), 0.3f, 1.0f);
        FadeTo(NodeOf(m_MainMenuButton), 0.3f, 1.0f);
        FadeTo(NodeOf(m_WatchReplayButton), 0.3f, 1.0f);
        co_await Platform::WaitForSeconds{0.3f};

        // Step 3: the star burst over the winner's half.
        if (!isDraw && m_StarSkeleton != nullptr) {
            const bool bottomLose = BottomLoses(isBlueLose);
            ScreenAnchor* winner = bottomLose ? BgTopAnchor : BgBottomAnchor;
            const float y = winner != nullptr ? 2.0f * winner->GetNode()->LocalPosition().y : 0.0f;
            m_StarSkeleton->SetActive(true);
            m_StarSkeleton->SetLocalPosition({0.0f, y, 0.0f});
            if (bottomLose) {
                m_StarSkeleton->SetLocalScale(m_StarSkeleton->LocalScale() * -1.0f);
            }
        }
        co_await Platform::WaitForSeconds{0.0f};
    }

    // Step 4.
    Velmora::Core::AdjustManager::LogRoundEndEvent();
    // This device's player: blue, or red in a live match from red's side.
    const bool playerLose = !isDraw && PlayingRed() ? !isBlueLose : isBlueLose;
    // Must be set before ReportRound, which sends it, and LeaveSteps, which stores it. There are
    // just two values; a draw takes isBlueLose as passed.
    PlayerProfile::round_result = playerLose ? "lost" : "won";
    if (playerLose) {
        MyGameManager::Play(&MyGameManager::LossCheers);
        MyGameManager::Play(&MyGameManager::LossSound);
    } else {
        MyGameManager::Play(&MyGameManager::VictoryCheers);
        MyGameManager::Play(&MyGameManager::VectorySound);
    }
    // Stars are earned from the other side's health, so a red player's come from blue.
    PlayerProfile::round_star = CrownsFor(PlayingRed() ? blue.health : red.health);
    ReportRound();
    // This check has to come before AdvanceTutorial: at index 1 that call ends tutorial mode, and
    // the buttons would then not be held for their 3 seconds.
    if (PlayerProfile::isTutorailMode()) {
        for (Platform::Button* button : {m_ContinueButton, m_MainMenuButton, m_WatchReplayButton}) {
            if (button != nullptr) {
                button->GetNode()->SetTint(kLockedTint);
            }
        }
        SetButtonsTakeTaps(false);
        Invoke("EnableButtons", kTutorialLockSeconds);
    }
    ShowSides(blue, red);
    ShowWinnerLine(isBlueLose, isDraw);
    if (PlayerProfile::isTutorailMode()) {
        AdvanceTutorial();
    }
    PlayerProfile::ui_type = "screen";
    PlayerProfile::ui_name = GameConfig::ScreenName_GameOver;
    Velmora::Analytics::GameAnalyticsEventTracker::LogUIOpen(GameConfig::APP_NAME, PlayerProfile::ui_type,
                                                             PlayerProfile::ui_name);

    // The loser's crowns first, then the winner's.
    if (isBlueLose) {
        AwardBlueCrowns(red.health);
        co_await Platform::WaitForSeconds{0.5f};
        UpdateCrown(blue.health, false);
    } else {
        UpdateCrown(blue.health, false);
        co_await Platform::WaitForSeconds{0.5f};
        AwardBlueCrowns(red.health);
    }
}

// Sends the round from the profile's fields, so round_result and round_star must be up to date,
// and AdvanceTutorial must not yet have ended the tutorial mode sent along. A vs_player or live
// round goes out as 2, 0, 0 and any other as 1, 0, 1.
void HR_GameOverScript::ReportRound() {
    const bool twoPlayers = PlayerProfile::round_type == "vs_player" || PlayerProfile::isLiveMode;
    Velmora::Analytics::GameAnalyticsEventTracker::LogRoundEnded(
        GameConfig::APP_NAME, std::to_string(PlayerProfile::round_Id), PlayerProfile::round_type,
        PlayerProfile::round_start_type, twoPlayers ? 2 : 1, 0, twoPlayers ? 0 : 1,
        PlayerProfile::isTutorailMode(), PlayerProfile::round_result, 0, PlayerProfile::round_star, 0, 0, 0,
        0, std::nullopt, std::nullopt, std::nullopt);
}

void HR_GameOverScript::ShowSides(const Side& blue, const Side& red) {
    ShowIcon(m_BluePlayerIcon, blue.avatar);
    ShowIcon(m_RedPlayerIcon, red.avatar);
    SetText(lbl_BluePlayerName, blue.name);
    SetText(lbl_RedPlayerName, red.name);
}

// Names the winner by colour, so the line reads the same on both devices of a live match. If blue
// loses it says red wins, with Bull_Red as winner and Bull_Blue_Push as loser.
void HR_GameOverScript::ShowWinnerLine(bool isBlueLose, bool isDraw) {
    if (isDraw) {
        // Nobody pushed anybody off: no bulls on the line.
        SetText(lbl_Status, "- TIE -");
        ScreenKit::Show(spr_WinnerBull_Icon, false);
        ScreenKit::Show(spr_LostBull_Icon, false);
        return;
    }
    SetText(lbl_Status, isBlueLose ? "- RED WIN -" : "- BLUE WIN -");
    SetSprite(spr_WinnerBull_Icon, isBlueLose ? "Bull_Red" : "Bull_Blue");
    SetSprite(spr_LostBull_Icon, isBlueLose ? "Bull_Blue_Push" : "Bull_Red_Push");
    HR_Util::SetObjectBySizeHeight(140, spr_WinnerBull_Icon);
    HR_Util::SetObjectBySizeHeight(140, spr_LostBull_Icon);
}

// Moves the tutorial on after a match. The index is read once, so the unlock card gets the value
// from before the change: 0 becomes 1 with step 5, while 1 becomes 2 with step 8 and ends tutorial
// mode. Other values are left alone.
void HR_GameOverScript::AdvanceTutorial() {
    const std::int32_t index = PlayerProfile::iTutorailIndex();
    if (unlockCard != nullptr) {
        unlockCard->Present(index);
    }
    if (index == 0) {
        PlayerProfile::SetiTutorailIndex(1);
        FtueReport::Step(5);
    } else if (index == 1) {
        PlayerProfile::isAIMode = true;
        PlayerProfile::SetisTutorailMode(false);
        PlayerProfile::SetiTutorailIndex(2);
        FtueReport::Step(8);
        Platform::Sdk::SdkServices::Social().LogAppEvent("ftue_completed");
    }
}

void HR_GameOverScript::SetButtonsTakeTaps(bool on) {
    for (Platform::Button* button : {m_ContinueButton, m_MainMenuButton, m_WatchReplayButton}) {
        if (button != nullptr) {
            button->SetInteractable(on);
        }
    }
}

// Ends the tutorial hold. Cancelling the timer first keeps a direct call from being repeated when
// the timer fires. Taps work at once, while the tint still fades for 0.5 s.
void HR_GameOverScript::EnableButtons() {
    CancelInvoke("EnableButtons");
    for (Platform::Button* button : {m_ContinueButton, m_MainMenuButton, m_WatchReplayButton}) {
        if (button != nullptr) {
            Platform::TweenColor::Begin(*button->GetNode(), 0.5f, Platform::Color::White());
        }
    }
    SetButtonsTakeTaps(true);
}

void HR_GameOverScript::AwardBlueCrowns(float redHealth) {
    UpdateCrown(redHealth, true);
}

// Counts the crowns from the saved healths if the player leaves before UpdateCrown has done so.
// Despite the name it serves this device's player: on red's device blue's health decides. Nothing
// is stored while the outcome is unknown.
void HR_GameOverScript::StoreBlueCrowns() {
    // Leaving before blue's crowns were shown must not lose them.
    if (outcomeKnown_ && !playerCrownsStored_) {
        playerCrownsStored_ = true;
        const int n = CrownsFor(PlayingRed() ? blueHealth_ : redHealth_);
        if (n > 0 && !WatchingReplay()) {
            PlayerProfile::SetCrown(Orlo::Util::SaturatingAdd(PlayerProfile::Crown(), n));
        }
    }
}

// Settles crowns, last result and tutorial step before leaving. It can run twice, when the
// nickname picker opens and another button is tapped; the second run adds nothing, because the
// crown flag is set and step 6 has become 7.
void HR_GameOverScript::LeaveSteps() {
    StoreBlueCrowns();
    PlayerProfile::Setlast_round_result(PlayerProfile::round_result);
    if (PlayerProfile::ftue_step_no == 6) {
        FtueReport::Step(7);
    } else if (PlayerProfile::ftue_step_no == 9) {
        FtueReport::Step(10);
    }
}

// Tells whether the half at the bottom lost. On red's device that half is red's, so blue losing
// means the bottom won. It knows nothing of draws, which callers check separately.
bool HR_GameOverScript::BottomLoses(bool isBlueLose) {
    return PlayingRed() ? !isBlueLose : isBlueLose;
}

// Needs a match commands object as well as red at the bottom; with none, the device counts as
// blue's.
bool HR_GameOverScript::PlayingRed() {
    return HR_MatchCommands::Instance() != nullptr && FieldView::Bottom() == MatchSide::Red;
}

bool HR_GameOverScript::WatchingReplay() {
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    return commands != nullptr && commands->IsReplay();
}

void HR_GameOverScript::WatchReplayButtonOnTap(bool fromButton) {
    // The match just played, or the replay just watched, once more from its start.
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    // A replay from the setup is preferred and used as it is; only without one is the saved data
    // loaded. The shared pointer keeps it alive until PrepareReplay takes it.
    std::shared_ptr<const Replay> replay = commands != nullptr ? commands->Setup().replay : nullptr;
    if (replay == nullptr && commands != nullptr && commands->SavedReplay()) {
        std::string error;
        if (auto loaded = Replay::Load(*commands->SavedReplay(), &error)) {
            replay = std::make_shared<const Replay>(std::move(*loaded));
        } else {
            Platform::Log::Warn("The match's replay cannot be played: {}", error);
        }
    }
    // With nothing to play the tap is ignored, and since this comes before LeaveSteps, no crowns,
    // result or tutorial step are recorded.
    if (replay == nullptr) {
        return;
    }
    LeaveSteps();
    if (fromButton) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    HR_MatchCommands::PrepareReplay(std::move(replay));
    // The time scale is not tied to a scene, so a changed speed would carry over into the next one
    // without this.
    Platform::Time::SetTimeScale(1.0f);
    GetWorld().LoadScene("HR_InGame");
}

void HR_GameOverScript::ReplayButtonOnTap(bool fromButton) {
    LeaveSteps();
    PlayerProfile::round_start_type = "continue";
    if (fromButton) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    if (PlayerProfile::isProfileInit() && PlayerProfile::isLiveMode) {
        // Another live match needs another pairing: back to the live panel.
        HR_LivePanel::openOnMenu = true;
        Platform::Time::SetTimeScale(1.0f);
        GetWorld().LoadScene("HR_MainMenu");
    } else if (PlayerProfile::isProfileInit()) {
        Platform::Time::SetTimeScale(1.0f);
        GetWorld().LoadScene("HR_InGame");
    } else if (avatarNickNameScript != nullptr) {
        // Without a profile the picker comes first; action 0 makes confirming it load the match,
        // so no scene is loaded here.
        avatarNickNameScript->iButtonActionIndex = 0;
        avatarNickNameScript->GetNode()->SetActive(true);
    }
}

void HR_GameOverScript::MainMenuButtonOnTap(bool fromButton) {
    LeaveSteps();
    if (fromButton) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    if (PlayerProfile::isProfileInit()) {
        Platform::Time::SetTimeScale(1.0f);
        GetWorld().LoadScene("HR_MainMenu");
    } else if (avatarNickNameScript != nullptr) {
        avatarNickNameScript->iButtonActionIndex = 1;
        avatarNickNameScript->GetNode()->SetActive(true);
    }
}

}  // namespace HornRush
