#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Node;
}  // namespace Platform

namespace HornRush {

// One avatar tile of the picker: tapping it makes its avatar the profile's and tells the picker.
class AvatarNickNameItemScript : public Platform::Component {
public:
    Platform::Button* m_Bg = nullptr;
    Platform::Node* SelecteBg = nullptr;
    Platform::Node* m_AvatarIcon = nullptr;
    std::string imageName;
    std::function<void(AvatarNickNameItemScript*)> onTap;

    // Shows the avatar at the tile's picture size and remembers its name.
    void SetAvatar(const std::string& image, std::function<void(AvatarNickNameItemScript*)> callback);
    void ItemOnTap();
    void SetSelected(bool selected);

    // The avatar index in an image name "<prefix>_<number>", or nothing when it has no number.
    static std::optional<int> IndexOf(const std::string& image);

protected:
    void Awake() override;
};

}  // namespace HornRush
