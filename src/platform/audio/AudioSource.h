#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace Platform {

// Plays one clip at a time on its node: the music source, or one source of an effect pool.
// Sound is not paused by the game's time scale. A source with no clip (or a missing one) plays
// nothing and never reads as playing. Disabling the component or its node stops it.
class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    // By name from resources/sounds (a missing clip is reported once).
    void SetClip(std::string_view name);

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    // Clamped to 0..1; a playing sound changes at once.
    void SetVolume(float volume);

    // From the start, also when already playing.
    void Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDisable() override { Stop(); }

private:
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    VoiceId voice_ = 0;
    std::uint64_t backendSerial_ = 0;
};

}  // namespace Platform
