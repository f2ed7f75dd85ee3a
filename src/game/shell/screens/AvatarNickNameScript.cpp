/*
 * Runs the popup where the player picks an avatar and a nickname. Start fills in a random nickname
 * and builds a shuffled grid of tiles; a tapped tile stores its own index in the profile and then
 * calls OnTapCallBack, which moves the highlight and redraws the preview. The avatar is therefore
 * saved at once, while the name is saved only when the close button accepts it. Closing then marks
 * the profile as initialised and may load another scene.
 */
#include "game/shell/screens/AvatarNickNameScript.h"

#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "game/battle/HR_Util.h"
#include "game/battle/NicknameGenerator.h"
#include "game/shell/AvatarManager.h"
#include "game/shell/GameConfig.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/AvatarNickNameItemScript.h"
#include "platform/random/Random.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"

namespace HornRush {

namespace {

constexpr float kErrorSeconds = 2.0f;
// The hint of an empty field, dimmer than a typed name so it is not taken for one.
const Platform::Color kHintColour(0.55f, 0.6f, 0.7f);

}  // namespace

void AvatarNickNameScript::Awake() {
    // Loaded before Start, which draws the first nickname from this list.
    nicknames_ = NicknameGenerator::NickNamesJson();
    RegisterInvokable("HideError", [this] {
        if (lbl_Error != nullptr) {
            lbl_Error->GetNode()->SetActive(false);
        }
    });
}

std::string AvatarNickNameScript::RandomNickname() {
    Platform::Random random = Platform::Random::FromClock();
    return NicknameGenerator::RandomNicknameFrom(nicknames_, random);
}

void AvatarNickNameScript::Start() {
    if (m_CloseButton != nullptr) {
        m_CloseButton->OnTap.Add([this] { CloseButtonOnTap(); });
    }
    strRandomNickname = RandomNickname();
    if (m_PlayerInput != nullptr) {
        m_PlayerInput->SetValue(strRandomNickname);
    }
    // An already filled list is left alone, so the tiles are not built twice.
    if (listAvatars.empty()) {
        BuildGrid();
    }
    Velmora::Analytics::GameAnalyticsEventTracker::LogProfile(GameConfig::APP_NAME, "popup", "in_game",
                                                              "profile_create");
}

void AvatarNickNameScript::Update(float /*dt*/) {
    if (m_PlayerInput == nullptr) {
        return;
    }
    auto* label = m_PlayerInput->GetNode()->GetComponent<Platform::Label>();
    if (label == nullptr) {
        return;
    }
    // Remembers the label's own colour before the hint colour is first applied; taken later, it
    // could be the dim one.
    if (!typedColour_) {
        typedColour_ = label->GetColor();
    }
    const bool hint = m_PlayerInput->Value().empty() && !m_PlayerInput->Focused();
    // The colour is set only when the state changes, not on each frame. Focusing an empty field
    // ends the hint even before anything is typed.
    if (hint != showingHint_) {
        showingHint_ = hint;
        label->SetColor(hint ? kHintColour : *typedColour_);
    }
}

// Reads the avatar from the profile, so a new index has to be stored before this is called.
void AvatarNickNameScript::ShowPreview() {
    if (spr_Player_iCon == nullptr) {
        return;
    }
    if (auto* sprite = spr_Player_iCon->GetComponent<Platform::Sprite>()) {
        sprite->SetSpriteName(PlayerProfile::AvatarImageName());
    }
    HR_Util::SetObjectBySizeHeight(300, spr_Player_iCon);
}

void AvatarNickNameScript::BuildGrid() {
    ShowPreview();
    if (m_Grid == nullptr) {
        return;
    }
    for (const auto& avatar : Orlo::Util::Shuffle(AvatarManager::AllVisiblePlayerAvatars())) {
        // Gives nullptr when no tile template is assigned; such a node, or one without the tile
        // component, is skipped and never enters listAvatars.
        Platform::Node* node = Instantiate(prfb_AvatarItem, GetWorld(), m_Grid->GetNode());
        auto* tile = node != nullptr ? node->GetComponent<AvatarNickNameItemScript>() : nullptr;
        if (tile == nullptr) {
            continue;
        }
        node->SetLocalScale(1.0f);
        node->SetLocalPosition({});
        tile->SetAvatar(avatar->Image().value_or(std::string{}),
                        [this](AvatarNickNameItemScript* tapped) { OnTapCallBack(tapped); });
        m_Grid->Reposition();
        listAvatars.push_back(tile);
    }
    if (!listAvatars.empty()) {
        // The avatars were shuffled, so the first tile is a random one. Its index goes into the
        // profile right away, replacing the stored avatar even if the player never taps a tile.
        selectedObjectc = listAvatars.front();
        if (const std::optional<int> index = AvatarNickNameItemScript::IndexOf(selectedObjectc->imageName)) {
            iAvatarIndex = *index;
            PlayerProfile::SetAvatarIndex(iAvatarIndex);
        }
    }
    if (selectedObjectc != nullptr) {
        // Calls the picker's callback directly rather than the tile's tap, so it sets the
        // highlight without storing the index again. It also refreshes the preview, which was
        // drawn at the top of this method before the new index was stored.
        Invoke("SelectFirst", 0.01f, [this] { OnTapCallBack(selectedObjectc); });
    }
}

// Clears each tile before marking one, which keeps at most one highlighted; a null tile leaves
// none.
void AvatarNickNameScript::OnTapCallBack(AvatarNickNameItemScript* tile) {
    for (AvatarNickNameItemScript* each : listAvatars) {
        each->SetSelected(false);
    }
    if (tile != nullptr) {
        tile->SetSelected(true);
    }
    ShowPreview();
}

void AvatarNickNameScript::ShowError(const std::string& message) {
    if (lbl_Error == nullptr) {
        return;
    }
    lbl_Error->SetText(message);
    lbl_Error->GetNode()->SetActive(true);
    // Restarts the countdown for each message. If a second error comes 1.5 seconds after the
    // first, the old timer would hide it after half a second; cancelling first gives it the full 2
    // seconds.
    CancelInvoke("HideError");
    Invoke("HideError", kErrorSeconds);
}

void AvatarNickNameScript::CloseButtonOnTap() {
    // The name is taken as typed: spaces count, nothing is trimmed.
    const std::string value = m_PlayerInput != nullptr ? m_PlayerInput->Value() : std::string{};
    // A refused name leaves the popup open and the profile's name untouched.
    if (const char* problem = PlayerNameRule::Problem(value)) {
        ShowError(problem);
        return;
    }
    PlayerProfile::SetPlayerName(value);
    PlayerProfile::SetisProfileInit(true);
    Platform::Time::SetTimeScale(1.0f);
    if (m_PlayerInfo != nullptr) {
        m_PlayerInfo->SetActive(true);
    }
    // Index 1 goes to the main menu and 0 into the game; another value loads nothing and just
    // closes the popup.
    if (iButtonActionIndex == 1) {
        GetWorld().LoadScene("HR_MainMenu");
    } else if (iButtonActionIndex == 0) {
        GetWorld().LoadScene("HR_InGame");
    }
    GetNode()->SetActive(false);
}

}  // namespace HornRush
