#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Platform {

// Headless sound: nothing is heard, but a voice is "playing" for its clip's length on the frame
// clock (Advance), and a looping one until stopped, so a pool of effect sources fills and frees up
// exactly as it does with speakers. The frame clock is the loop's own: headless frames are 1/60 s
// of virtual time however fast they run.
class SilentAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "silent"; }
    VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void Advance(double seconds) override;
    std::optional<VoiceHandover> Handover() const override;
    int TakeOver(const VoiceHandover& from) override;

    std::size_t PlayingCount() const;

private:
    struct Voice {
        VoiceId id;
        double remaining;
        bool loop;
        float volume;
        AudioClip clip;       // what a backend taking over plays on
        double played = 0.0;  // from where
    };
    const Voice* FindVoice(VoiceId id) const;

    std::vector<Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace Platform
