/*
 * Sets up the menu scene and sends the player on to a match. Awake decides whether the menu is
 * used at all: a fresh tutorial loads the match at once and sets redirecting_, which Start and
 * Update respect. Otherwise Start stores the last result, binds the buttons and shows those that
 * fit the player's progress. The two local match buttons write the mode into PlayerProfile and
 * then load the scene, while the live button leaves that to HR_LivePanel.
 */
#include "game/shell/screens/HR_MainMenuScript.h"

#include <string>
#include <utility>

#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "game/battle/CardManager.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/HR_CardInfoScreen.h"
#include "game/shell/screens/HR_LivePanel.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/input/Input.h"
#include "platform/net/NatsConnection.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"

namespace HornRush {

namespace {

// Passes a missing component on as a null node, so callers need no check of their own before
// asking for it.
Platform::Node* NodeOf(Platform::Component* component) {
    return component != nullptr ? component->GetNode() : nullptr;
}

void Bind(Platform::Button* button, std::function<void()> handler) {
    if (button != nullptr) {
        button->OnTap.Add(std::move(handler));
    }
}

}  // namespace

void HR_MainMenuScript::Awake() {
    ScreenKit::Show(m_HomeButton, false);
    if (PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 0) {
        // A fresh install plays the first tutorial match before anything else.
        redirecting_ = true;
        LoadMatch();
        return;
    }
    // Without a set-up profile the name and avatar picker is shown in place of the player info.
    if (!PlayerProfile::isProfileInit()) {
        ScreenKit::Show(m_AvatarNickNameScreen, true);
        ScreenKit::Show(m_PlayerInfo, false);
    }
}

void HR_MainMenuScript::Start() {
    // Stopping here keeps a menu that is being left from binding handlers, starting its music or
    // logging that it was opened.
    if (redirecting_) {
        return;
    }
    // A match left early sets only round_result, for example to "abandoned" from the pause screen.
    // This is where that value becomes the stored last result.
    PlayerProfile::Setlast_round_result(PlayerProfile::round_result);
    const bool tutorial = PlayerProfile::isTutorailMode();
    ScreenKit::Show(m_TrainingFields, tutorial);

    Bind(m_RulesButton, [this] { RulesButtonOnTap(); });
    Bind(m_SettingsButton, [this] { SettingsButtonOnTap(); });
    Bind(m_LocalMulButton, [this] { LocalMulButtonOnTap(); });
    Bind(m_PlayWithAIButton, [this] { PlayWithAIButtonOnTap(); });
    Bind(m_LiveButton, [this] { LiveButtonOnTap(); });
    // Cards count from 1 and the array from 0. The handler captures n by value, as the loop
    // variable is gone by the time of a tap.
    for (int n = 1; n <= static_cast<int>(m_CardImae.size()); ++n) {
        Bind(m_CardImae[static_cast<std::size_t>(n - 1)], [this, n] { CardImageOnTap(n); });
    }

    if (MyGameManager* manager = MyGameManager::Instance()) {
        manager->StartMenuMusic();
    }
    ScreenKit::Show(NodeOf(m_LocalMulButton), true);
    ScreenKit::Show(NodeOf(m_PlayWithAIButton), true);
    // Live matches are for players past the tutorial, where a message server can be reached.
    const bool live = !tutorial && Platform::Net::NatsConnection::Available();
    ScreenKit::Show(NodeOf(m_LiveButton), live);
    // The flag is static and so outlives the scene change; exchange clears it as it is read, so
    // the panel opens by itself once. As live is tested first, the flag stays set when live
    // matches cannot be offered.
    if (live && std::exchange(HR_LivePanel::openOnMenu, false) && m_LivePanel != nullptr) {
        m_LivePanel->Open();
    }
    if (tutorial) {
        // With the two-player button gone, the computer match button moves to the middle (x = 0)
        // and keeps its height.
        ScreenKit::Show(NodeOf(m_LocalMulButton), false);
        if (Platform::Node* play = NodeOf(m_PlayWithAIButton)) {
            play->SetLocalPosition({0.0f, play->LocalPosition().y, 1.0f});
        }
        // Only the cards the player owns: 1 to 3 at first, 4 after the first tutorial match.
        const int owned = PlayerProfile::iTutorailIndex() == 0 ? 3 : 4;
        // With a tutorial index of 1, four cards are owned, so the loop runs for n = 5 alone and
        // hides the frame of "CDID_5". The parent is hidden because the picture sits inside its
        // frame, which would otherwise stay behind empty.
        for (int n = owned + 1; n <= static_cast<int>(m_CardImae.size()); ++n) {
            if (Platform::Node* picture = NodeOf(m_CardImae[static_cast<std::size_t>(n - 1)])) {
                ScreenKit::Show(picture->Parent(), false);
            }
        }
        if (table != nullptr) {
            // The grid is laid out again only after the loop, when it is settled which frames are
            // still shown.
            table->Reposition();
        }
    }

    // Both fields are set before the event is logged, because the call reads them back.
    PlayerProfile::ui_type = "screen";
    PlayerProfile::ui_name = GameConfig::ScreenName_Main;
    Velmora::Analytics::GameAnalyticsEventTracker::LogUIOpen(GameConfig::APP_NAME, PlayerProfile::ui_type,
                                                             PlayerProfile::ui_name);
}

void HR_MainMenuScript::Update(float /*dt*/) {
    if (!redirecting_ && Platform::Input::Instance().BackKeyDown()) {
        BackKeyPressed();
    }
}

void HR_MainMenuScript::BackKeyPressed() {
    // One press closes one pop-up, in this order. With the settings and a card both open, the
    // first press closes the settings, the second the card, and the third opens the exit prompt.
    for (Platform::Node* popup : {m_SettingsScreen, m_RulesScreen, m_CardInfoPopup}) {
        if (ScreenKit::Shown(popup)) {
            popup->SetActive(false);
            return;
        }
    }
    if (m_ExitScreen != nullptr) {
        m_ExitScreen->SetActive(!m_ExitScreen->ActiveSelf());
    }
}

void HR_MainMenuScript::LoadMatch() {
    // The time scale is global and not tied to a scene, so it is put back to normal before the
    // match loads.
    Platform::Time::SetTimeScale(1.0f);
    Platform::World::Current().LoadScene("HR_InGame");
}

void HR_MainMenuScript::RulesButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    ScreenKit::Show(m_RulesScreen, true);
}

void HR_MainMenuScript::SettingsButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    ScreenKit::Show(m_SettingsScreen, true);
}

void HR_MainMenuScript::LocalMulButtonOnTap() {
    PlayerProfile::round_type = "vs_player";
    PlayerProfile::round_start_type = "new";
    // Both mode flags are written on each start, since they are static and would otherwise keep
    // the values of the match before.
    PlayerProfile::isAIMode = false;
    PlayerProfile::isLiveMode = false;
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    LoadMatch();
}

void HR_MainMenuScript::PlayWithAIButtonOnTap() {
    PlayerProfile::round_type = "vs_bot";
    PlayerProfile::round_start_type = "new";
    PlayerProfile::isAIMode = true;
    PlayerProfile::isLiveMode = false;
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    LoadMatch();
}

void HR_MainMenuScript::LiveButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Platform::Time::SetTimeScale(1.0f);
    if (m_LivePanel != nullptr) {
        m_LivePanel->Open();
    }
}

// Needs n from 1 to 5, as it is used as an index without a check: n = 3 looks up "CDID_3" and
// passes on the node of m_CardImae[2]. The pop-up is activated before its content is filled in.
void HR_MainMenuScript::CardImageOnTap(int n) {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    const auto card = CardManager::GetCardById("CDID_" + std::to_string(n));
    ScreenKit::Show(m_CardInfoPopup, true);
    if (m_CardInfoPopup == nullptr) {
        return;
    }
    if (auto* info = m_CardInfoPopup->GetComponentInChildren<HR_CardInfoScreen>(true)) {
        info->Show(card, NodeOf(m_CardImae[static_cast<std::size_t>(n - 1)]));
    }
}

}  // namespace HornRush
