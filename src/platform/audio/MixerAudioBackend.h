#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Platform {

// Sound through SDL_mixer: one mixer channel per voice, samples loaded on a clip's first play
// and kept for the process (the whole catalogue is a few megabytes).
class MixerAudioBackend final : public AudioBackend {
public:
    // nullptr (reason logged) when there is no audio device to open.
    static std::unique_ptr<MixerAudioBackend> Open(int channels = 32);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl-mixer"; }
    VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

private:
    struct Passkey {};

public:
    MixerAudioBackend(Passkey, int channels);

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(VoiceId voice) const;

    std::unordered_map<std::string, ChunkPtr> chunks_;
    std::vector<VoiceId> owners_;  // the voice each channel last played
    VoiceId next_ = 1;
};

}  // namespace Platform
