#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/OutputLimiter.h"

struct Mix_Chunk;

namespace Platform {

// Sound through SDL_mixer's device and WAV loading, mixed here: SDL_mixer would add its channels
// with a hard clip at full scale, so the voices are summed in floating point and the sum goes
// through an OutputLimiter before it becomes 16-bit samples. Samples are loaded on a clip's first
// play and kept for the process (the whole catalogue is a few megabytes).
class MixerAudioBackend final : public AudioBackend {
public:
    // nullptr (reason logged) when there is no audio device to open.
    static std::unique_ptr<MixerAudioBackend> Open(int voices = 32);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl-mixer"; }
    VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    int TakeOver(const VoiceHandover& from) override;

private:
    struct Passkey {};

public:
    MixerAudioBackend(Passkey, int voices, int sampleRate, int channels);

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct Voice {
        VoiceId id = 0;
        const Mix_Chunk* chunk = nullptr;
        std::size_t position = 0;  // next sample (not frame) of the chunk
        bool loop = false;
        float volume = 1.0f;
    };

    static void MixInto(void* self, unsigned char* stream, int bytes);
    void Mix(unsigned char* stream, int bytes);
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool Resume(const VoiceHandover::Voice& voice);

    const std::size_t maxVoices_;
    const int sampleRate_;
    const int channels_;
    std::unordered_map<std::string, ChunkPtr> chunks_;  // game thread only

    // Shared with the device's thread.
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;

    // Device thread only.
    std::vector<float> mix_;
    OutputLimiter limiter_;
};

}  // namespace Platform
