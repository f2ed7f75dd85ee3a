#include "game/battle/HR_ReplayViewer.h"

#include <string>

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_MatchCommands.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"

namespace HornRush {

void HR_ReplayViewer::Start() {
    ShowState();
}

void HR_ReplayViewer::OnDestroy() {
    // The speed is the window's, not the next match's.
    Platform::Time::SetPlaySpeed(1);
}

void HR_ReplayViewer::Update(float /*dt*/) {
    const Platform::Input& input = Platform::Input::Instance();
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    bool changed = false;
    if (input.KeyDown(Platform::Input::Space)) {
        // The match's own pause screen stays closed: this pause only holds the picture.
        paused_ = !paused_;
        Platform::Time::SetTimeScale(paused_ ? 0.0f : 1.0f);
        changed = true;
    }
    for (const auto& [key, speed] :
         {std::pair{Platform::Input::Digit1, 1}, std::pair{Platform::Input::Digit2, 2},
          std::pair{Platform::Input::Digit4, 4}}) {
        if (input.KeyDown(key)) {
            Platform::Time::SetPlaySpeed(speed);
            changed = true;
        }
    }
    if (input.KeyDown(Platform::Input::LetterR)) {
        const HR_MatchCommands* commands = HR_MatchCommands::Instance();
        if (commands != nullptr && commands->IsReplay()) {
            HR_MatchCommands::PrepareReplay(commands->Setup().replay);
            Platform::Time::SetTimeScale(1.0f);
            GetWorld().LoadScene("HR_InGame");
            return;
        }
    }
    // The result screen has its own buttons; the badge makes room.
    if (lbl_Replay != nullptr && manager != nullptr && manager->hasResult &&
        lbl_Replay->GetNode()->ActiveSelf()) {
        lbl_Replay->GetNode()->SetActive(false);
    }
    // A file that was changed (or made by another build) plays on, but says so once it parts.
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    if (!differs_ && commands != nullptr && commands->Disagreement()) {
        differs_ = true;
        changed = true;
    }
    if (changed) {
        ShowState();
    }
}

void HR_ReplayViewer::ShowState() {
    if (lbl_Replay == nullptr) {
        return;
    }
    if (differs_) {
        lbl_Replay->SetText("DIFFERS");
        lbl_Replay->SetColor({1.0f, 0.55f, 0.55f, 1.0f});
        return;
    }
    lbl_Replay->SetText(paused_ ? std::string("PAUSED")
                                : "REPLAY " + std::to_string(Platform::Time::PlaySpeed()) + "x");
}

}  // namespace HornRush
