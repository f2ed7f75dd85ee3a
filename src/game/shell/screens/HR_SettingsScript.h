#pragma once

#include <filesystem>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Button;
class Label;
class Node;
}  // namespace Platform

namespace HornRush {

// The main menu's settings: the two audio switches, the version, rating, more games and sharing.
// Sharing on the desktop saves the screen to "shared img.png" in the cache folder, puts the share
// text on the clipboard and says so with a short "Copied" notice.
class HR_SettingsScript : public Platform::Component {
public:
    Platform::Button* m_SoundFXButton = nullptr;
    Platform::Button* m_MusicButton = nullptr;
    Platform::Button* m_RateUsButton = nullptr;
    Platform::Button* m_ShareButton = nullptr;
    Platform::Button* m_MoreGameButton = nullptr;
    Platform::Button* m_ClosedButton = nullptr;
    Platform::Label* lbl_Sound = nullptr;
    Platform::Label* lbl_Music = nullptr;
    Platform::Label* lbl_Version = nullptr;
    // The short notice after a share.
    Platform::Node* m_CopiedNotice = nullptr;

    static constexpr const char* kShareFileName = "shared img.png";
    static std::filesystem::path SharedImagePath();
    // "v" BundleVersion "#" BundleVersionCode.
    static std::string VersionText();

    void SoundFXButtonOnTap();
    void MusicButtonOnTap();
    void RateUsButtonOnTap();
    void MoreGameButtonOnTap();
    void ShareButtonOnTap();
    void ClosedButtonOnTap();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    Platform::Routine ShareRoutine();
};

}  // namespace HornRush
