#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace Platform

namespace HornRush {

class AvatarNickNameScript;
class HR_PlayerScript;
class HR_UnlockCard;
class ScreenAnchor;

// The result screen: who won, the crowns both sides earned from the damage they did, the round
// report, the first-time tutorial's progress, and the two ways on (play again, main menu).
class HR_GameOverScript : public Platform::Component {
public:
    // What the screen reads from a player side.
    struct Side {
        float health = 1.0f;  // the health bar's value, 0 to 1
        std::string avatar;   // the avatar sprite the side shows
        std::string name;     // the side's name label
    };
    static Side SideOf(const HR_PlayerScript* side);

    Platform::Label* lbl_BluePlayerStatus = nullptr;
    Platform::Label* lbl_RedPlayerStatus = nullptr;
    Platform::Label* lbl_Status = nullptr;
    Platform::Node* m_StarSkeleton = nullptr;
    Platform::Node* m_RainSkeleton = nullptr;
    std::string textureWin;
    std::string textureLost;
    Platform::Sprite* BgTop = nullptr;
    Platform::Sprite* BgBottom = nullptr;
    ScreenAnchor* BgTopAnchor = nullptr;
    ScreenAnchor* BgBottomAnchor = nullptr;
    ScreenAnchor* BgCenterAnchor = nullptr;
    Platform::Node* BgCenter = nullptr;
    Platform::Node* m_RedPlayerBase = nullptr;
    Platform::Node* m_BluePlayerBase = nullptr;
    Platform::Node* m_BluePlayerIcon = nullptr;
    Platform::Node* m_RedPlayerIcon = nullptr;
    Platform::Label* lbl_BluePlayerName = nullptr;
    Platform::Label* lbl_RedPlayerName = nullptr;
    Platform::Node* spr_WinnerBull_Icon = nullptr;
    Platform::Node* spr_LostBull_Icon = nullptr;
    std::vector<Platform::Node*> listMyCrownSprite;
    std::vector<Platform::Node*> listOppCrownSprite;
    Platform::Button* m_ContinueButton = nullptr;
    Platform::Button* m_MainMenuButton = nullptr;
    // Plays the match just finished again as a replay (the match result screen only).
    Platform::Button* m_WatchReplayButton = nullptr;
    AvatarNickNameScript* avatarNickNameScript = nullptr;
    HR_UnlockCard* unlockCard = nullptr;
    // The result screen of the first tutorial match: no slide-in, straight to the result.
    bool isTutorialScreen = false;

    // The crowns earned from the other side's remaining health: 3 at 0 or less, 2 up to 0.33,
    // 1 up to 0.66, else none.
    static int CrownsFor(float opponentHealth);

    // Shows the screen and runs the result sequence.
    void Present(bool isBlueLose, const HR_PlayerScript* PlayerScript, const HR_PlayerScript* OpponentScript,
                 bool isDraw);
    void Present(bool isBlueLose, const Side& blue, const Side& red, bool isDraw);
    Platform::Routine ShowGameOverScreen(bool isBlueLose, Side blue, Side red, bool isDraw);
    // Awards one side's crowns from the opposing side's health; only blue's are stored.
    int UpdateCrown(float opponentHealth, bool isBlueTeam);
    void ReplayButtonOnTap(bool fromButton);
    void WatchReplayButtonOnTap(bool fromButton);
    // This result ends a replay: it awards nothing.
    static bool WatchingReplay();
    // A live match's red player: the result, crowns and sounds of this device are red's.
    static bool PlayingRed();
    // Whether the side in the bottom half (this device's player) lost, in a match not drawn.
    static bool BottomLoses(bool isBlueLose);
    void MainMenuButtonOnTap(bool fromButton);
    void EnableButtons();

protected:
    void Awake() override;

private:
    void LayOut(bool isBlueLose, bool isDraw);
    void ShowSides(const Side& blue, const Side& red);
    void ShowWinnerLine(bool isBlueLose, bool isDraw);
    void ReportRound();
    void AdvanceTutorial();
    void LeaveSteps();
    int ShowCrowns(float opponentHealth, bool isBlueTeam);
    void AwardBlueCrowns(float redHealth);
    void StoreBlueCrowns();
    void SetButtonsTakeTaps(bool on);

    // Blue's crowns are stored once, when they are shown, or when the player leaves before that.
    bool outcomeKnown_ = false;
    bool playerCrownsStored_ = false;
    float redHealth_ = 1.0f;
    float blueHealth_ = 1.0f;
};

}  // namespace HornRush
