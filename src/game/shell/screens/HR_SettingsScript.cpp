/*
 * Connects the settings buttons to the shared audio switches, the link opener and a share
 * sequence. Awake wires the taps and registers the delayed call that hides the notice; Start draws
 * the audio state and OnEnable the version. Sharing runs as a routine, because the picture has to
 * wait for the end of the frame, and finishes by showing a notice that a timer hides again.
 */
#include "game/shell/screens/HR_SettingsScript.h"

#include "analytics/tracking/GameAnalyticsEventTracker.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/AudioSwitches.h"
#include "game/shell/screens/ShareLinks.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

// Time from showing the notice to hiding it, counted anew from the latest share.
constexpr float kNoticeSeconds = 1.6f;

}  // namespace

std::filesystem::path HR_SettingsScript::SharedImagePath() {
    return Platform::Files::CacheDir() / kShareFileName;
}

std::string HR_SettingsScript::VersionText() {
    // Version "1.2" with code "34" reads "v1.2#34".
    return "v" + GameConfig::BundleVersion + "#" + GameConfig::BundleVersionCode;
}

void HR_SettingsScript::Awake() {
    // Skips buttons that are not assigned. The lambda copies the handler pointer, since the
    // parameter is gone by the time a tap arrives.
    auto bind = [this](Platform::Button* button, void (HR_SettingsScript::*handler)()) {
        if (button != nullptr) {
            button->OnTap.Add([this, handler] { (this->*handler)(); });
        }
    };
    bind(m_SoundFXButton, &HR_SettingsScript::SoundFXButtonOnTap);
    bind(m_MusicButton, &HR_SettingsScript::MusicButtonOnTap);
    bind(m_RateUsButton, &HR_SettingsScript::RateUsButtonOnTap);
    bind(m_MoreGameButton, &HR_SettingsScript::MoreGameButtonOnTap);
    bind(m_ShareButton, &HR_SettingsScript::ShareButtonOnTap);
    bind(m_ClosedButton, &HR_SettingsScript::ClosedButtonOnTap);
    // The name must match the string used by CancelInvoke and Invoke in ShareRoutine, as the
    // delayed call is found by it.
    RegisterInvokable("HideNotice", [this] {
        if (m_CopiedNotice != nullptr) {
            m_CopiedNotice->SetActive(false);
        }
    });
}

void HR_SettingsScript::Start() {
    AudioSwitches::ShowStates(lbl_Sound, lbl_Music);
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

void HR_SettingsScript::OnEnable() {
    if (lbl_Version != nullptr) {
        lbl_Version->SetText(VersionText());
    }
}

void HR_SettingsScript::SoundFXButtonOnTap() {
    AudioSwitches::ToggleSoundFX(lbl_Sound);
    // Toggling is given only the label, so the icons are redrawn separately to match the new
    // state.
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

void HR_SettingsScript::MusicButtonOnTap() {
    AudioSwitches::ToggleMusic(lbl_Music);
    AudioSwitches::ShowIcons(m_SoundFXButton, m_MusicButton);
}

void HR_SettingsScript::RateUsButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Platform::LinkOpener::Open(ShareLinks::StorePage());
}

void HR_SettingsScript::MoreGameButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Platform::LinkOpener::Open(ShareLinks::MoreGames());
}

void HR_SettingsScript::ShareButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    StartRoutine(ShareRoutine());
    // Logged on the tap itself as an intent, without waiting for the routine or depending on
    // whether the picture gets saved.
    Velmora::Analytics::GameAnalyticsEventTracker::LogSocial(GameConfig::APP_NAME, "share", "intent");
}

void HR_SettingsScript::ClosedButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    GetNode()->SetActive(false);
}

Platform::Routine HR_SettingsScript::ShareRoutine() {
    // The picture is what the player sees once this frame has been drawn completely.
    co_await Platform::EndOfFrame{};
    const Platform::Camera& camera = Platform::Camera::Main();
    // The file name is fixed, so each share targets the same path. Its folder is created first
    // because the cache folder may not exist yet.
    const std::filesystem::path file = SharedImagePath();
    Platform::Files::CreateDirectories(file.parent_path());
    // A failed save is only logged; the text is still copied and the notice still appears.
    if (!Platform::Screenshot::RenderWorld(GetWorld(), file, camera.ScreenWidth(), camera.ScreenHeight())) {
        Platform::Log::Warn("The shared picture could not be saved");
    }
    // The desktop has no share sheet: the text goes to the clipboard, ready to paste.
    Platform::Clipboard::SetText(ShareLinks::ShareText());
    if (m_CopiedNotice != nullptr) {
        m_CopiedNotice->SetActive(true);
        // Drops the hide left over from an earlier share. With notices shown at 0 and 1.0 s, the
        // second stays until 2.6 s instead of vanishing at 1.6 s.
        CancelInvoke("HideNotice");
        Invoke("HideNotice", kNoticeSeconds);
    }
}

}  // namespace HornRush
