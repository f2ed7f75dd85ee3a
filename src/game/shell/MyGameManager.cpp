/*
 * Ties the app's life cycle to the outside services, the profile's play statistics and the sound.
 * Awake publishes the instance and registers push before analytics starts, and Start activates the
 * social app. After that, focus changes drive the bookkeeping: gaining focus stamps the time, and
 * losing it adds the time since that stamp. Quitting saves the stores.
 */
#include "game/shell/MyGameManager.h"

#include "framework/storage/LocalStorage.h"
#include "framework/util/Util.h"
#include "framework/util/UtilMath.h"
#include "game/shell/EventParameterMapping.h"
#include "game/shell/GameConfig.h"
#include "game/shell/PlayerProfile.h"
#include "platform/audio/AudioSource.h"
#include "platform/clock/Clock.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/sdk/SdkServices.h"

namespace HornRush {

MyGameManager* MyGameManager::Instance() {
    return _Instance.Get();
}

// Takes a pointer to member, as in Play(&MyGameManager::ButtonTapSound), so callers can name a
// clip without holding a manager. Without a manager the call does nothing.
void MyGameManager::Play(Clip MyGameManager::*clip) {
    if (MyGameManager* manager = Instance()) {
        manager->PlaySoundFX(manager->*clip, false);
    }
}

void MyGameManager::ActivateSocialApp() {
    Platform::Sdk::ISocialNetwork& social = Platform::Sdk::SdkServices::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        // Activation waits in the callback, since the SDK has to be initialised first.
        social.Init([] { Platform::Sdk::SdkServices::Social().ActivateApp(); });
    }
}

void MyGameManager::Awake() {
    _Instance = this;
    GetNode()->DontDestroyOnLoad();

    Platform::Sdk::IPushNotifications& push = Platform::Sdk::SdkServices::Push();
    push.Initialize(GameConfig::PushAppId(), GameConfig::PushSenderId());
    push.SetNotificationOpenedHandler([](const Platform::Sdk::PushNotification&) {
        // Opening a notification brings the game to the front; nothing in the game depends on it.
        Platform::Log::Debug("push notification opened");
    });
    push.SetNotificationReceivedHandler([](const Platform::Sdk::PushNotification&) {});
    push.SetShowInForeground(false);

    // Analytics starts once the push service is registered, before any screen can report.
    EventParameterMapping::StartTracking();
}

void MyGameManager::Start() {
    ActivateSocialApp();
}

void MyGameManager::OnDestroy() {
    // Cleared only by the manager it points to, so destroying an older one does not unregister a
    // newer one.
    if (_Instance.Get() == this) {
        _Instance.Reset();
    }
}

void MyGameManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        const Platform::DateTime now = Platform::Clock::LocalNow();
        // Whole seconds since focus was last gained; the division drops the rest, so 2999 ms
        // counts as 2.
        const std::int64_t seconds =
            (now.UnixMilliseconds() - PlayerProfile::LAST_ON_FOCUS_TIMESTAMP().UnixMilliseconds()) / 1000;
        PlayerProfile::SetiTotalTime(Orlo::Util::SaturatingAdd(PlayerProfile::iTotalTime(), seconds));
        // Copies the running result into the value that the analytics parameter
        // "last_round_result" is read from.
        PlayerProfile::Setlast_round_result(PlayerProfile::round_result);
        return;
    }
    ActivateSocialApp();
    PlayerProfile::SetiTotal_Sess(Orlo::Util::SaturatingAdd(PlayerProfile::iTotal_Sess(), 1));
    const int day = Platform::Clock::UtcNow().Day();
    // Sessions count with every focus gain, but days only when the UTC day differs from the stored
    // one, so switching back and forth within a day adds one day at most.
    if (day != PlayerProfile::GAME_WAS_LAUNCHED()) {
        PlayerProfile::SetGAME_WAS_LAUNCHED(day);
        PlayerProfile::SetiDaysPlayed(Orlo::Util::SaturatingAdd(PlayerProfile::iDaysPlayed(), 1));
        PlayerProfile::SetDay(day);
    }
    // Starts the stretch that the next loss of focus measures. Both ends must come from the same
    // clock, here LocalNow.
    PlayerProfile::LAST_ON_FOCUS_TIMESTAMP() = Platform::Clock::LocalNow();
    Orlo::Core::LocalStorage::GetLocalStorage(GameConfig::APP_NAME)
        ->SetLong(GameConfig::Param_LastSessionDate, Orlo::Util::CurrentUTCTimestamp());
}

void MyGameManager::OnApplicationQuit() {
    // Two stores are saved: the game's own, opened by product name, and the shared instance.
    Orlo::Core::LocalStorage::GetLocalStorage(GameConfig::APP_NAME)->SaveWithHash();
    Orlo::Core::LocalStorage::Instance()->SaveWithHash();
}

void MyGameManager::PlaySoundFX(const Clip& clip, bool isLoop) {
    if (!PlayerProfile::SoundFX()) {
        return;
    }
    // The last source of the pool never plays effects.
    for (std::size_t i = 0; i + 1 < m_AudioSource.size(); ++i) {
        // With four sources, 0 to 2 are tried. Writing the bound as i + 1 also keeps an empty pool
        // out of the loop, where size() - 1 would wrap around.
        Platform::AudioSource* source = m_AudioSource[i];
        if (source != nullptr && !source->IsPlaying()) {
            source->SetClip(clip);
            source->SetLoop(isLoop);
            source->Play();
            return;
        }
    }
}

void MyGameManager::StartMenuMusic() {
    // The flag makes repeated calls harmless: the music runs on and does not start over.
    if (!PlayerProfile::Music() || m_bIsMenuMusicPlaying || musicSource == nullptr) {
        return;
    }
    musicSource->SetVolume(kMusicVolume);
    musicSource->SetClip(MenuSound);
    musicSource->Play();
    m_bIsMenuMusicPlaying = true;
}

void MyGameManager::StopMenuMusic() {
    if (musicSource != nullptr) {
        musicSource->Stop();
    }
    // Cleared even without a source, so a later StartMenuMusic is not held back by it.
    m_bIsMenuMusicPlaying = false;
}

}  // namespace HornRush
