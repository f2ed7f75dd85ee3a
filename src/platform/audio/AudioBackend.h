#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Platform {

// A playing sound, as the backend knows it. 0 is "nothing".
using VoiceId = std::uint64_t;

// Where sounds go: the speakers (SDL_mixer) or nowhere (headless). Voices are never reused, so an
// old id of a finished sound reads as not playing even after its channel plays something else.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // Starts the clip; 0 when it cannot play (no free channel, unreadable samples).
    virtual VoiceId Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // 0..1.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Called once a frame with the frame's unscaled seconds; a silent backend's clock.
    virtual void Advance(double /*seconds*/) {}
};

}  // namespace Platform
