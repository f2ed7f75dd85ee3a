#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Platform {

// A playing sound, as the backend knows it. 0 is "nothing".
using VoiceId = std::uint64_t;

// What one backend hands to the next that takes over: the sounds playing now, each under its id
// and from where it is, and the first id it never gave out (an id of a finished sound must never
// come back as another sound).
struct VoiceHandover {
    struct Voice {
        VoiceId id = 0;
        AudioClip clip;
        bool loop = false;
        float volume = 1.0f;
        double played = 0.0;  // seconds since it started (a loop counts on past its length)
    };
    std::vector<Voice> voices;
    VoiceId nextId = 1;
};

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

    // What plays now, for a backend taking over; nullopt where the voices cannot be handed on.
    virtual std::optional<VoiceHandover> Handover() const { return std::nullopt; }
    // Goes on with another backend's voices under their ids (those it can: not one already over, nor
    // beyond its voices or with unreadable samples) and numbers new ones from its nextId on.
    // Returns how many went on.
    virtual int TakeOver(const VoiceHandover& from) = 0;
};

}  // namespace Platform
