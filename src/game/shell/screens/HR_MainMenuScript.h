#pragma once

#include <array>

#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Grid;
class Node;
}  // namespace Platform

namespace HornRush {

class HR_LivePanel;

class HR_CardInfoScreen;

// The main menu: starts a match against the computer or a second player on this device, opens the
// rules, the settings and a card's details, and leaves through the exit prompt. A fresh install
// goes straight into the first tutorial match; a player without a name meets the picker.
class HR_MainMenuScript : public Platform::Component {
public:
    Platform::Node* m_HomeButton = nullptr;
    Platform::Node* m_AvatarNickNameScreen = nullptr;
    Platform::Node* m_PlayerInfo = nullptr;
    Platform::Node* m_TrainingFields = nullptr;
    // The five card pictures, cards "CDID_1" to "CDID_5"; each sits inside its own frame.
    std::array<Platform::Button*, 5> m_CardImae{};
    Platform::Grid* table = nullptr;
    Platform::Node* m_CardInfoPopup = nullptr;
    Platform::Node* m_ExitScreen = nullptr;
    HR_LivePanel* m_LivePanel = nullptr;
    Platform::Button* m_RulesButton = nullptr;
    Platform::Node* m_RulesScreen = nullptr;
    Platform::Button* m_SettingsButton = nullptr;
    Platform::Node* m_SettingsScreen = nullptr;
    Platform::Button* m_LocalMulButton = nullptr;
    Platform::Button* m_PlayWithAIButton = nullptr;
    // Built but never shown: there is no online match.
    Platform::Button* m_LiveButton = nullptr;

    void RulesButtonOnTap();
    void SettingsButtonOnTap();
    void LocalMulButtonOnTap();
    void PlayWithAIButtonOnTap();
    void LiveButtonOnTap();
    // n from 1 to 5.
    void CardImageOnTap(int n);
    // The device's back key: closes the first open pop-up, else toggles the exit prompt.
    void BackKeyPressed();

protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

private:
    static void LoadMatch();

    // The scene is being left for the first tutorial match: the menu does nothing more.
    bool redirecting_ = false;
};

}  // namespace HornRush
