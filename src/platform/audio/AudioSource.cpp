/*
 * Holds one voice id together with the serial of the backend that gave it. An id counts only while
 * the serials match.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioEngine.h"

namespace Platform {

void AudioSource::SetClip(std::string_view name) {
    clip_ = AudioEngine::Instance().Clip(name);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (IsPlaying()) {
        AudioEngine::Instance().Backend().SetVolume(voice_, volume_);
    }
}

void AudioSource::Play() {
    Stop();
    if (!clip_ || !IsActiveAndEnabled()) {
        return;
    }
    auto& engine = AudioEngine::Instance();
    // Loop is passed only here, so changing it later waits for the next Play. A result of 0 reads
    // as not playing.
    voice_ = engine.Backend().Play(*clip_, loop_, volume_);
    backendSerial_ = engine.BackendSerial();
}

void AudioSource::Stop() {
    if (voice_ == 0) {
        return;
    }
    auto& engine = AudioEngine::Instance();
    // After a backend switch the old voice is already stopped, so the id is just forgotten.
    if (backendSerial_ == engine.BackendSerial()) {
        engine.Backend().Stop(voice_);
    }
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    if (voice_ == 0) {
        return false;
    }
    const auto& engine = AudioEngine::Instance();
    return backendSerial_ == engine.BackendSerial() && engine.Backend().IsPlaying(voice_);
}

}  // namespace Platform
