/*
 * Plays the versus presentation as one timed routine and then starts the match. Present activates
 * the node and runs ShowVsScreen, which moves the parts in steps, fills in both players and
 * schedules StartTheGame by name. The opponent's name and avatar are kept in PlayerProfile, where
 * a live match may already have set them. Meanwhile Update keeps the background halves and divider
 * lines fitted to their anchors, and the back button leaves for the main menu instead.
 */
#include "game/shell/screens/HR_VsScreen.h"

#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_Util.h"
#include "game/battle/MatchRandom.h"
#include "game/shell/AvatarManager.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/ScreenAnchor.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

using Platform::TweenCurve;
using Platform::Vec3;

// Starts a move from wherever the node is now. A null node is skipped, so the sequence keeps its
// timing even when a part is not assigned.
void MoveTo(Platform::Node* node, float seconds, Vec3 to, TweenCurve curve = TweenCurve::Linear) {
    if (node != nullptr) {
        Platform::TweenPosition::Begin(*node, seconds, to).curve = curve;
    }
}

void FadeTo(Platform::Node* node, float seconds, float opacity, TweenCurve curve = TweenCurve::Linear) {
    if (node != nullptr) {
        Platform::TweenAlpha::Begin(*node, seconds, opacity).curve = curve;
    }
}

void Place(Platform::Node* node, Vec3 at) {
    if (node != nullptr) {
        node->SetLocalPosition(at);
    }
}

void SetOpacity(Platform::Node* node, float opacity) {
    if (node != nullptr) {
        node->SetOpacity(opacity);
    }
}

// Lets the sprite members go through the same null-tolerant helpers as the plain nodes.
Platform::Node* NodeOf(Platform::Component* component) {
    return component != nullptr ? component->GetNode() : nullptr;
}

void ShowAvatar(Platform::Node* icon, const std::string& image) {
    if (icon == nullptr) {
        return;
    }
    if (auto* sprite = icon->GetComponent<Platform::Sprite>()) {
        sprite->SetSpriteName(image);
    }
    HR_Util::SetObjectBySizeHeight(300, icon);
}

}  // namespace

void HR_VsScreen::Awake() {
    RegisterInvokable("StartTheGame", [this] { StartTheGame(); });
    if (m_BackButton != nullptr) {
        m_BackButton->OnTap.Add([this] { BackButtonOnTap(true); });
    }
    if (m_ReFreshButton != nullptr) {
        m_ReFreshButton->OnTap.Add([this] { ReFreshButtonOnTap(); });
    }
}

void HR_VsScreen::Start() {
    ApplySizing();
}

void HR_VsScreen::Update(float /*dt*/) {
    // Repeated each frame so that the sizes follow the anchors when those change.
    ApplySizing();
}

void HR_VsScreen::ApplySizing() {
    if (BgTopAnchor == nullptr || BgBottomAnchor == nullptr) {
        return;
    }
    const Platform::Vec2 top = BgTopAnchor->Size();
    const Platform::Vec2 bottom = BgBottomAnchor->Size();
    if (BgTop != nullptr) {
        // Each half is made 180 taller than its anchor, so an anchor height of 640 gives 820. The
        // extra covers the positions away from zero that the halves take during the slam.
        BgTop->SetSize({top.x, top.y + 180.0f});
    }
    if (BgBottom != nullptr) {
        BgBottom->SetSize({bottom.x, bottom.y + 180.0f});
    }
    // Halves the width and drops the fraction through integer division: 1081 becomes 540.
    const auto half = [](float width) { return static_cast<float>(static_cast<int>(width) / 2); };
    if (vs_screen_Line_left != nullptr) {
        vs_screen_Line_left->SetWidth(half(top.x));
    }
    if (vs_screen_Line_right != nullptr) {
        vs_screen_Line_right->SetWidth(half(bottom.x));
    }
}

void HR_VsScreen::Present() {
    GetNode()->SetActive(true);
    StartRoutine(ShowVsScreen());
}

// The waits before the cards move add up to about 1.5 s (0.1 + 0.3 + 0.1 + 0.3 + 0.3 + 0.2 + 0.2).
// With kStartDelay the match begins about 3.5 s after Present. A tween does not hold up the
// routine, so changing a duration means checking the wait that follows it.
Platform::Routine HR_VsScreen::ShowVsScreen() {
    Platform::Node* top = NodeOf(BgTop);
    Platform::Node* bottom = NodeOf(BgBottom);
    Platform::Node* lineLeft = NodeOf(vs_screen_Line_left);
    Platform::Node* lineRight = NodeOf(vs_screen_Line_right);

    // Step 0: everything off screen, the halves faint, no flash.
    ApplySizing();
    // Red waits on the right above the centre and blue on the left below it, at mirrored
    // coordinates; both stay there until step 7.
    Place(m_RedPlayerContainer, {1200.0f, 330.0f, 0.0f});
    Place(m_BluePlayerContainer, {-1200.0f, -330.0f, 0.0f});
    Place(top, {0.0f, 1000.0f, 0.0f});
    Place(bottom, {0.0f, -1000.0f, 0.0f});
    Place(lineLeft, {-1000.0f, 0.0f, 0.0f});
    Place(lineRight, {1000.0f, 0.0f, 0.0f});
    SetOpacity(top, 0.2f);
    SetOpacity(bottom, 0.2f);
    SetOpacity(m_WhiteBg, 0.0f);
    co_await Platform::WaitForSeconds{0.1f};

    // Step 1: the halves slam in, a little past their place.
    MoveTo(top, 0.3f, {0.0f, -30.0f, 0.0f}, TweenCurve::EaseOut);
    MoveTo(bottom, 0.3f, {0.0f, 30.0f, 0.0f}, TweenCurve::EaseOut);
    FadeTo(top, 0.2f, 1.0f);
    FadeTo(bottom, 0.2f, 1.0f);
    co_await Platform::WaitForSeconds{0.3f};

    // Step 2: and settle.
    MoveTo(top, 0.1f, {0.0f, -5.0f, 0.0f}, TweenCurve::EaseOut);
    // The top half has come down from 1000 to -30 and now eases back to -5; the bottom half
    // mirrors it from 30 to 5.
    MoveTo(bottom, 0.1f, {0.0f, 5.0f, 0.0f}, TweenCurve::EaseOut);
    co_await Platform::WaitForSeconds{0.1f};

    // Step 3: the divider lines.
    MoveTo(lineLeft, 0.2f, {0.0f, -38.0f, 0.0f}, TweenCurve::EaseOut);
    MoveTo(lineRight, 0.2f, {0.0f, 38.0f, 0.0f}, TweenCurve::EaseOut);
    // The lines need 0.2 s, so this leaves a pause of 0.1 s before the flash.
    co_await Platform::WaitForSeconds{0.3f};

    // Steps 4 and 5: the white flash.
    FadeTo(m_WhiteBg, 0.3f, 1.0f, TweenCurve::EaseOut);
    co_await Platform::WaitForSeconds{0.3f};
    FadeTo(m_WhiteBg, 0.3f, 0.0f, TweenCurve::EaseOut);
    // Shorter than the 0.3 s fade, so the logo starts to swell while the last 0.1 s of the flash
    // is still fading.
    co_await Platform::WaitForSeconds{0.2f};

    // Step 6: the logo swells...
    if (vs_screen_Logo != nullptr) {
        Platform::TweenScale::Begin(*vs_screen_Logo, 0.2f, Vec3{1.8f, 1.8f, 1.8f}).curve = TweenCurve::EaseIn;
    }
    co_await Platform::WaitForSeconds{0.2f};

    // Step 7: ...and settles; the cards come in and the start is scheduled.
    if (vs_screen_Logo != nullptr) {
        Platform::TweenScale::Begin(*vs_screen_Logo, 0.15f, Vec3::One()).curve = TweenCurve::EaseOut;
    }
    PlayerProfile::ui_type = "screen";
    PlayerProfile::ui_name = GameConfig::ScreenName_Vs;
    Velmora::Analytics::GameAnalyticsEventTracker::LogUIOpen(GameConfig::APP_NAME, PlayerProfile::ui_type,
                                                             PlayerProfile::ui_name);
    MoveTo(m_RedPlayerContainer, 0.8f, {120.0f, 330.0f, 0.0f}, TweenCurve::EaseOut);
    MoveTo(m_BluePlayerContainer, 0.8f, {-120.0f, -330.0f, 0.0f}, TweenCurve::EaseOut);
    Platform::Time::SetTimeScale(1.0f);
    // The cards travel for 0.8 s, which leaves about 1.2 s at rest to read the names. No wait
    // follows, so names and avatars are filled in during the same step that starts the slide.
    Invoke("StartTheGame", kStartDelay);

    if (lbl_BluePlayerName != nullptr) {
        lbl_BluePlayerName->SetText(PlayerProfile::PlayerName());
    }
    ShowAvatar(m_BluePlayerIcon, PlayerProfile::AvatarImageName());

    // A live opponent comes with the name and face the pairing announced.
    if (!PlayerProfile::isLiveMode || !PlayerProfile::OppPlayerName) {
        // Against the computer a new name is drawn on every presentation, replacing the one from
        // the last match. In live mode this is only the fallback for a missing name, and it
        // guarantees that the dereference below has a value.
        PlayerProfile::OppPlayerName = HR_Util::RandomNickname();
    }
    if (lbl_RedPlayerName != nullptr) {
        lbl_RedPlayerName->SetText(*PlayerProfile::OppPlayerName);
    }
    const auto avatars = AvatarManager::AllVisiblePlayerAvatars();
    // The emptiness test keeps the random index valid. With no visible avatars the stored image
    // name is left alone, and if there is none either, an empty name is passed on below.
    if (!avatars.empty() && (!PlayerProfile::isLiveMode || !PlayerProfile::OppAvatarImageName)) {
        const auto& pick =
            avatars[static_cast<std::size_t>(MatchRandom::Cosmetic().Next(static_cast<int>(avatars.size())))];
        PlayerProfile::OppAvatarImageName = pick->Image();
    }
    ShowAvatar(m_RedPlayerIcon, PlayerProfile::OppAvatarImageName.value_or(std::string{}));
}

void HR_VsScreen::StartTheGame() {
    // Removes a start that is still pending, so a direct call before the delay has run out does
    // not start the match a second time.
    CancelInvoke("StartTheGame");
    Platform::Time::SetTimeScale(1.0f);
    if (HR_InGameManager* manager = HR_InGameManager::Instance()) {
        manager->ToStartGame();
    }
    // The screen hides even when there is no match manager to start.
    GetNode()->SetActive(false);
}

void HR_VsScreen::BackButtonOnTap(bool fromButton) {
    if (fromButton) {
        MyGameManager::Play(&MyGameManager::ButtonTapSound);
    }
    // Restores normal time before the scene change, so the menu does not inherit another time
    // scale.
    Platform::Time::SetTimeScale(1.0f);
    GetWorld().LoadScene("HR_MainMenu");
}

void HR_VsScreen::ReFreshButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Platform::Time::SetTimeScale(1.0f);
}

}  // namespace HornRush
