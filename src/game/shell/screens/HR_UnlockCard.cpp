/*
 * Presents a newly unlocked card after a delay, chosen by the tutorial index. Present activates
 * the node and starts the routine, which parks the card panel off to the left, fills it, reports
 * the unlock and then slides it in. Closing deactivates the whole node.
 */
#include "game/shell/screens/HR_UnlockCard.h"

#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "game/battle/CardManager.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/screens/FtueReport.h"
#include "game/shell/screens/HR_CardInfoScreen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenPosition.h"
#include "platform/ui/Button.h"

namespace HornRush {

void HR_UnlockCard::Awake() {
    if (m_ClosedButton != nullptr) {
        m_ClosedButton->OnTap.Add([this] { ClosedOnTap(); });
    }
}

void HR_UnlockCard::Present(std::int32_t iTutorailIndex) {
    GetNode()->SetActive(true);
    StartRoutine(showUnlockCard(iTutorailIndex));
}

Platform::Routine HR_UnlockCard::showUnlockCard(std::int32_t iTutorailIndex) {
    co_await Platform::WaitForSeconds{2.0f};
    if (m_NewCardBase != nullptr) {
        // Moved aside before it is activated, so the panel is not seen at its resting place before
        // the slide begins.
        m_NewCardBase->SetLocalPosition({-1000.0f, 0.0f, 0.0f});
        m_NewCardBase->SetActive(true);
    }
    if (m_Bg_OverLay != nullptr) {
        m_Bg_OverLay->SetActive(true);
    }
    const char* cardId = nullptr;
    const char* cardName = nullptr;
    std::int32_t step = 0;
    // Index 0 selects CDID_4 and step 6, index 1 selects CDID_5 and step 9. Any other index leaves
    // cardId null: the panel still slides in, but no card is set and nothing is reported.
    if (iTutorailIndex == 0) {
        cardId = "CDID_4";
        cardName = "card_4";
        step = 6;
    } else if (iTutorailIndex == 1) {
        cardId = "CDID_5";
        cardName = "card_5";
        step = 9;
    }
    if (cardId != nullptr) {
        if (cardInfoScreen != nullptr) {
            cardInfoScreen->Show(CardManager::GetCardById(cardId), nullptr);
        }
        Velmora::Analytics::GameAnalyticsEventTracker::LogGetCard(GameConfig::APP_NAME, cardName);
        FtueReport::Step(step);
    }
    if (m_NewCardBase != nullptr) {
        // Slides from x -1000 to the origin in half a second, after the card contents have been
        // set.
        Platform::TweenPosition::Begin(*m_NewCardBase, 0.5f, {}).curve = Platform::TweenCurve::EaseOut;
    }
}

void HR_UnlockCard::ClosedOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    GetNode()->SetActive(false);
}

}  // namespace HornRush
