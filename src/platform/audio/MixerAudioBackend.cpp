/*
 * Plays sound by mixing the voices in a callback on the device's thread, using SDL_mixer just for
 * the device and for loading WAV files. Play and Resume look a clip's samples up in a cache,
 * loading them on first use, and add a voice that points into it; Mix then sums the voices, runs
 * the sum through the limiter and writes 16-bit samples. The mutex guards the voice list and the
 * id counter, while the cache belongs to the game thread. Voices hold plain pointers into the
 * cache, so a chunk has to outlive them, and teardown follows that order.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/MixerLibrary.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
// Brings 16-bit samples into the range -1 to 1: -32768 becomes -1.0 and 16384 becomes 0.5.
constexpr float kSampleScale = 32768.0f;

float Volume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    MixerLibrary::Get()->FreeChunk(chunk);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int voices) {
    const MixerLibrary* mix = MixerLibrary::Get();
    if (mix == nullptr) {
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("audio: no audio subsystem ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    // The device may settle on another rate or channel count than asked for, so the real values
    // are queried below and passed to the constructor.
    if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warn("audio: cannot open the audio device ({}); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (mix->QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels <= 0) {
        Log::Warn("audio: the device did not take 16-bit samples; sound is off");
        mix->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL_mixer's own channels stay silent; the whole mix comes from the hook.
    mix->AllocateChannels(0);
    auto backend = std::make_unique<MixerAudioBackend>(Passkey{}, voices, rate, channels);
    // Hooked last, because the device's thread may call MixInto at once and needs a finished
    // object. Returning the unique_ptr moves the pointer but not the object, so the address given
    // here stays good.
    mix->HookMusic(&MixerAudioBackend::MixInto, backend.get());
    return backend;
}

MixerAudioBackend::MixerAudioBackend(Passkey, int voices, int sampleRate, int channels)
    : maxVoices_(static_cast<std::size_t>(std::max(voices, 1))),
      sampleRate_(sampleRate),
      channels_(channels),
      limiter_(sampleRate, channels) {
    // Play and Resume never go past maxVoices_, so adding a voice does not reallocate while the
    // device's thread waits for the mutex.
    voices_.reserve(maxVoices_);
}

MixerAudioBackend::~MixerAudioBackend() {
    const MixerLibrary& mix = *MixerLibrary::Get();  // loaded, or there would be no backend
    mix.HookMusic(nullptr, nullptr);  // waits for a mix in progress; no voice is read after this
    {
        const std::lock_guard lock(mutex_);
        voices_.clear();
    }
    chunks_.clear();
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The limiter's counters are written on the device's thread, so they are read here, after the
    // device is closed.
    Log::Debug("audio: the limiter turned the mix down in {} of {} frames, at most to {:.2f}",
               limiter_.LimitedFrames(), limiter_.Frames(), limiter_.LowestGain());
}

// Returns a pointer the cache still owns, or nullptr if the file did not load. Clips with the same
// path share one chunk.
Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    const std::string key = clip.Path().string();
    if (auto it = chunks_.find(key); it != chunks_.end()) {
        return it->second.get();
    }
    ChunkPtr chunk(MixerLibrary::Get()->LoadWAV(key.c_str()));
    if (!chunk) {
        Log::WarnOnce("audio-load:" + key, "audio: cannot load " + key + ": " + Mix_GetError());
    }
    // Taken before the move below, which leaves the unique_ptr empty.
    Mix_Chunk* raw = chunk.get();
    chunks_.emplace(key, std::move(chunk));  // a failure is remembered too, and not retried
    return raw;
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    const Mix_Chunk* chunk = ChunkFor(clip);
    // A looping voice without one whole sample would make Mix read past the end after rewinding,
    // so it is refused.
    if (chunk == nullptr || chunk->alen < sizeof(Sint16)) {
        return 0;
    }
    // Locked only after ChunkFor, so that reading a file does not hold up the device's thread.
    const std::lock_guard lock(mutex_);
    if (voices_.size() >= maxVoices_) {
        return 0;  // every voice busy: the sound is dropped
    }
    const VoiceId id = next_++;
    voices_.push_back({id, chunk, 0, loop, Volume(volume)});
    return id;
}

// Voices keep their old ids, so ids the game already holds still work here. Returns how many were
// resumed.
int MixerAudioBackend::TakeOver(const VoiceHandover& from) {
    int resumed = 0;
    for (const auto& voice : from.voices) {
        resumed += Resume(voice) ? 1 : 0;
    }
    const std::lock_guard lock(mutex_);
    // Raised even past voices that were not resumed, so a new sound never gets an id handed out
    // before. If the other backend would have given 8 next, Play gives 8 or higher.
    next_ = std::max(next_, from.nextId);
    return resumed;
}

bool MixerAudioBackend::Resume(const VoiceHandover::Voice& voice) {
    const Mix_Chunk* chunk = ChunkFor(voice.clip);
    if (voice.id == 0 || chunk == nullptr || chunk->alen < sizeof(Sint16)) {
        return false;
    }
    // Samples come converted to the device's rate and channels: a frame is channels_ samples.
    const std::size_t frames = chunk->alen / sizeof(Sint16) / static_cast<std::size_t>(channels_);
    if (frames == 0) {
        return false;
    }
    // At 44100 Hz, 0.5 s played is frame 22050, which in stereo is sample position 44100.
    auto frame = static_cast<std::size_t>(std::max(0.0, voice.played) * sampleRate_);
    if (voice.loop) {
        // A loop of 44100 frames played for 2.5 s is at 110250 % 44100 = frame 22050.
        frame %= frames;
    } else if (frame >= frames) {
        return false;  // it ended while nobody could hear it
    }
    const std::lock_guard lock(mutex_);
    if (voices_.size() >= maxVoices_) {
        return false;
    }
    voices_.push_back(
        {voice.id, chunk, frame * static_cast<std::size_t>(channels_), voice.loop, Volume(voice.volume)});
    return true;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    const std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void MixerAudioBackend::StopAll() {
    const std::lock_guard lock(mutex_);
    voices_.clear();
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const std::lock_guard lock(mutex_);
    return voice != 0 &&
           std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == voice) {
            v.volume = Volume(volume);
        }
    }
}

// SDL_mixer takes a plain function and a pointer, so the object comes back through `self`, as Open
// passed it.
void MixerAudioBackend::MixInto(void* self, unsigned char* stream, int bytes) {
    static_cast<MixerAudioBackend*>(self)->Mix(stream, bytes);
}

void MixerAudioBackend::Mix(unsigned char* stream, int bytes) {
    const std::size_t count = static_cast<std::size_t>(std::max(bytes, 0)) / sizeof(Sint16);
    mix_.assign(count, 0.0f);  // the device asks for the same size each time: no new memory
    {
        const std::lock_guard lock(mutex_);
        for (Voice& v : voices_) {
            // The chunk was converted to the device's format on loading, so its samples line up
            // one to one with the output and need no resampling.
            const auto* samples = reinterpret_cast<const Sint16*>(v.chunk->abuf);
            const std::size_t length = v.chunk->alen / sizeof(Sint16);
            const float gain = v.volume / kSampleScale;
            for (std::size_t i = 0; i < count; ++i) {
                // Checked before each read, so a loop goes on from its first sample within the
                // same buffer, without a gap.
                if (v.position >= length) {
                    if (!v.loop) {
                        break;
                    }
                    v.position = 0;
                }
                mix_[i] += static_cast<float>(samples[v.position++]) * gain;
            }
        }
        // Dropping finished voices here is what makes IsPlaying turn false and frees their places
        // for Play.
        std::erase_if(voices_,
                      [](const Voice& v) { return !v.loop && v.position >= v.chunk->alen / sizeof(Sint16); });
    }
    // Outside the lock, since only this thread uses mix_ and the limiter; the game thread waits no
    // longer than the summing takes.
    limiter_.Process(mix_.data(), count / static_cast<std::size_t>(channels_));
    auto* out = reinterpret_cast<Sint16*>(stream);
    for (std::size_t i = 0; i < count; ++i) {
        // Scaled by 32767 rather than 32768, so that 1.0 still fits in a Sint16.
        out[i] = static_cast<Sint16>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
    }
}

}  // namespace Platform
