/*
 * Handles one avatar tile, from the tap to the stored choice. SetAvatar gives the tile its image
 * name and callback; a tap then takes the index from that name, writes it to the profile and calls
 * back. Highlighting is left to the owner, which calls SetSelected.
 */
#include "game/shell/screens/AvatarNickNameItemScript.h"

#include <charconv>
#include <optional>
#include <utility>

#include "game/battle/HR_Util.h"
#include "game/shell/PlayerProfile.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

void AvatarNickNameItemScript::Awake() {
    if (m_Bg != nullptr) {
        m_Bg->OnTap.Add([this] { ItemOnTap(); });
    }
}

// For "UserIcon_12" the last underscore is at 8, so the digits at 9 and 10 give 12. "UserIcon_"
// has nothing after the underscore and gives no index.
std::optional<int> AvatarNickNameItemScript::IndexOf(const std::string& image) {
    const auto underscore = image.rfind('_');
    if (underscore == std::string::npos || underscore + 1 >= image.size()) {
        return std::nullopt;
    }
    int value = 0;
    const char* first = image.data() + underscore + 1;
    const char* last = image.data() + image.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The number must reach the end of the name, so "UserIcon_3b" is refused, as is a number too
    // large for an int.
    if (error != std::errc{} || end != last) {
        return std::nullopt;
    }
    return value;
}

void AvatarNickNameItemScript::SetAvatar(const std::string& image,
                                         std::function<void(AvatarNickNameItemScript*)> callback) {
    imageName = image;
    onTap = std::move(callback);
    if (m_AvatarIcon != nullptr) {
        if (auto* sprite = m_AvatarIcon->GetComponent<Platform::Sprite>()) {
            sprite->SetSpriteName(image);
        }
        HR_Util::SetObjectBySizeHeight(190, m_AvatarIcon);
    }
}

void AvatarNickNameItemScript::ItemOnTap() {
    if (const std::optional<int> index = IndexOf(imageName)) {
        // Stored before the callback runs, because the picker's preview reads the avatar from the
        // profile.
        PlayerProfile::SetAvatarIndex(*index);
    } else {
        // The catalogue promises "<prefix>_<number>"; a tile without a number cannot be chosen.
        Platform::Log::WarnOnce("avatar-image:" + imageName,
                                "The avatar image \"" + imageName + "\" has no index; it cannot be chosen");
        return;
    }
    if (onTap) {
        onTap(this);
    }
}

void AvatarNickNameItemScript::SetSelected(bool selected) {
    if (SelecteBg != nullptr) {
        SelecteBg->SetActive(selected);
    }
}

}  // namespace HornRush
