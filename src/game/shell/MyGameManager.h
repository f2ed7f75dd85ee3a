#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class AudioSource;
}

namespace HornRush {

// The game manager: lives for the whole process (it survives scene loads), starts the outside
// services, keeps the focus bookkeeping and plays the menu music and every sound effect.
class MyGameManager : public Platform::Component {
public:
    using Clip = std::shared_ptr<const Platform::AudioClip>;

    // The live manager, or nullptr before the bootstrap made one.
    static MyGameManager* Instance();

    // Music source (on the manager's own node) and the effect pool, assigned in the scene.
    Platform::AudioSource* musicSource = nullptr;
    std::vector<Platform::AudioSource*> m_AudioSource;
    bool m_bIsMenuMusicPlaying = false;

    // The sound catalogue, in its declared order.
    Clip MenuSound;
    Clip bull_Collide;
    Clip bull_Collide_Heavy;
    Clip ButtonTapSound;
    Clip card_Select;
    Clip HealthyDemageSound;
    Clip spawn_heavyBulls_6;
    Clip spawn_heavyBulls_4;
    Clip spawn_heavyBulls_3;
    Clip spawn_heavyBulls_2;
    Clip spawn_heavyBulls_1;
    Clip StartTheGameSound;
    Clip VectorySound;
    Clip VictoryCheers;
    Clip LossSound;
    Clip LossCheers;
    Clip Crown_Collect;
    Clip boostPup_deploySfx;
    Clip boostPup_buffSfx;
    Clip OneSecondSFX;
    Clip Timer_buzzer;

    // Every clip peaks near full scale: effects play at 0.4 (-8 dB), so two or three of them together
    // and the music under them still fit; the output's limiter takes whatever piles up beyond that.
    static constexpr float kEffectVolume = 0.4f;
    static constexpr float kMusicVolume = 0.5f;

    // One effect on the first idle source of the pool; the pool's last source is kept free of
    // effects, and a busy pool drops the effect. Nothing plays while sound effects are off.
    void PlaySoundFX(const Clip& clip, bool isLoop);
    void StartMenuMusic();
    void StopMenuMusic();

    // PlaySoundFX of one catalogue clip when a manager exists (battle code plays through this).
    static void Play(Clip MyGameManager::*clip);

    // The social-network SDK's app activation, initialising it first when needed.
    static void ActivateSocialApp();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    static inline Platform::Ref<MyGameManager> _Instance;
};

}  // namespace HornRush
