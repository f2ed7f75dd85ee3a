#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace Platform {

namespace {
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("audio: no audio subsystem ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warn("audio: cannot open the audio device ({}); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerAudioBackend>(Passkey{}, channels);
}

MixerAudioBackend::MixerAudioBackend(Passkey, int channels) {
    const int allocated = Mix_AllocateChannels(std::max(channels, 1));
    owners_.assign(static_cast<std::size_t>(allocated), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    chunks_.clear();  // after the halt: a playing chunk must not be freed
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    const std::string key = clip.Path().string();
    if (auto it = chunks_.find(key); it != chunks_.end()) {
        return it->second.get();
    }
    ChunkPtr chunk(Mix_LoadWAV(key.c_str()));
    if (!chunk) {
        Log::WarnOnce("audio-load:" + key, "audio: cannot load " + key + ": " + Mix_GetError());
    }
    Mix_Chunk* raw = chunk.get();
    chunks_.emplace(key, std::move(chunk));  // a failure is remembered too, and not retried
    return raw;
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= owners_.size()) {
        return 0;  // every channel busy: the sound is dropped
    }
    Mix_Volume(channel, MixVolume(volume));
    const VoiceId id = next_++;
    owners_[static_cast<std::size_t>(channel)] = id;
    return id;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) {
        return -1;
    }
    for (std::size_t i = 0; i < owners_.size(); ++i) {
        if (owners_[i] == voice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        owners_[static_cast<std::size_t>(channel)] = 0;
    }
}

void MixerAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(owners_.begin(), owners_.end(), 0);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixVolume(volume));
    }
}

}  // namespace Platform
