/*
 * Owns the current sound backend and a cache of clips by name. There is always a backend, a silent
 * one at first and wherever none is given, so callers need no null check. A switch either stops
 * the old voices and raises the serial, or hands them over and keeps it. Audio sources compare
 * that serial to tell whether their voice ids still count.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace Platform {

AudioEngine& AudioEngine::Instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        backend = std::make_unique<SilentAudioBackend>();
    }
    backend_->StopAll();
    backend_ = std::move(backend);
    // Without this, an id from the old backend could match an unrelated voice of the new one.
    ++serial_;
    Log::Debug("audio: using the {} backend", backend_->Name());
}

void AudioEngine::HandOver(std::unique_ptr<AudioBackend> backend) {
    const std::optional<VoiceHandover> from = backend_->Handover();
    if (!backend || !from) {
        // A null backend comes this way too, and SetBackend puts a silent one in its place.
        SetBackend(std::move(backend));
        return;
    }
    // The voices were copied out above, so stopping the old backend afterwards cannot lose them.
    const int resumed = backend->TakeOver(*from);
    backend_->StopAll();
    backend_ = std::move(backend);
    // The serial stays: the sources' voices live on under their ids (or read as over).
    Log::Debug("audio: using the {} backend, {} sound(s) going on", backend_->Name(), resumed);
}

bool AudioEngine::UseMixer() {
    auto mixer = MixerAudioBackend::Open();
    if (!mixer) {
        return false;
    }
    HandOver(std::move(mixer));
    return true;
}

void AudioEngine::UseSilent() {
    SetBackend(std::make_unique<SilentAudioBackend>());
}

void AudioEngine::Shutdown() {
    UseSilent();
}

std::shared_ptr<const AudioClip> AudioEngine::Clip(std::string_view name) {
    const std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) {
        return it->second;
    }
    std::shared_ptr<const AudioClip> clip;
    if (auto path = Files::ResourcePath("sounds/" + key, ".wav")) {
        clip = AudioClip::FromFile(key, *path);
        if (!clip) {
            Log::Warn("audio: sound \"{}\" is not a readable WAV file; it plays nothing", key);
        }
    } else {
        Log::Warn("audio: no sound \"{}\" in resources/sounds; it plays nothing", key);
    }
    clips_.emplace(key, clip);  // a miss is remembered, so it is reported once
    return clip;
}

}  // namespace Platform
