#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace Platform {

// The process's sound output and clip catalogue. Music plays on across scene loads, so this is
// process-wide like the speakers it stands for. Starts silent; play mode switches to SDL_mixer.
class AudioEngine {
public:
    static AudioEngine& Instance();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // SDL_mixer; false (and silent kept) when no device can be opened. What plays on the silent
    // backend goes on through the speakers from where it is, under the same voices, so the device
    // may open after the game has started its sounds (play mode opens it after the first frame).
    bool UseMixer();
    void UseSilent();
    // Switches backends; every voice of the old one stops.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Switches backends; the new one goes on with what the old one plays, as far as it can (a
    // backend that cannot hand its voices on is switched as SetBackend does).
    void HandOver(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend_; }
    const AudioBackend& Backend() const { return *backend_; }
    // Changes with every backend switch that stops the voices: those of an older backend no longer
    // exist. A hand-over keeps it: the voices live on under their ids.
    std::uint64_t BackendSerial() const { return serial_; }

    // resources/sounds/<name>.wav, loaded once. A missing or unreadable clip is reported once and
    // gives nullptr, which plays nothing.
    std::shared_ptr<const AudioClip> Clip(std::string_view name);

    // Once a frame, unscaled seconds: sound is not paused by the game's time scale.
    void Advance(double seconds) { backend_->Advance(seconds); }

    // Silences everything and closes the device (before SDL shuts down); back to silent.
    void Shutdown();

private:
    std::unique_ptr<AudioBackend> backend_;
    std::uint64_t serial_ = 1;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace Platform
