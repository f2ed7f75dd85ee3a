#pragma once

#include <optional>

#include <string>
#include <vector>

#include "framework/util/Util.h"
#include "game/shell/NodeTemplate.h"
#include "game/shell/PlayerNameRule.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Grid;
class Label;
class Node;
class TextInput;
}  // namespace Platform

namespace HornRush {

class AvatarNickNameItemScript;

// The avatar and nickname picker: a grid of the avatars a player may choose, a large preview, and
// a text field pre-filled with a random nickname. Confirming a name of three characters or more
// stores it and, when asked to, loads the next scene.
class AvatarNickNameScript : public Platform::Component {
public:
    Platform::TextInput* m_PlayerInput = nullptr;
    Platform::Label* lbl_Error = nullptr;
    Platform::Node* spr_Player_iCon = nullptr;
    Platform::Grid* m_Grid = nullptr;
    NodeTemplate prfb_AvatarItem;
    Platform::Button* m_CloseButton = nullptr;
    Platform::Node* m_PlayerInfo = nullptr;

    std::vector<AvatarNickNameItemScript*> listAvatars;
    AvatarNickNameItemScript* selectedObjectc = nullptr;
    int iAvatarIndex = 0;
    std::string strRandomNickname;
    // What confirming loads: -1 nothing, 0 "HR_InGame", 1 "HR_MainMenu".
    int iButtonActionIndex = -1;

    static constexpr const char* kEmptyName = PlayerNameRule::kEmptyName;
    static constexpr const char* kUndrawableName = PlayerNameRule::kUndrawableName;
    static constexpr const char* kShortName = PlayerNameRule::kShortName;
    static constexpr int kMinNameCharacters = PlayerNameRule::kMinCharacters;
    // The text field's limit, in characters.
    static constexpr int kMaxNameCharacters = PlayerNameRule::kMaxCharacters;

    std::string RandomNickname();
    void CloseButtonOnTap();
    void OnTapCallBack(AvatarNickNameItemScript* tile);

protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

private:
    void BuildGrid();
    void ShowError(const std::string& message);
    void ShowPreview();

    Orlo::Document nicknames_;
    // The field's text colour while it shows a typed name, and whether it shows the greyed hint now.
    std::optional<Platform::Color> typedColour_;
    bool showingHint_ = false;
};

}  // namespace HornRush
