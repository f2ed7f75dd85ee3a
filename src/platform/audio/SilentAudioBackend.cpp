/*
 * Keeps a list of voices that make no sound and lets them run out as Advance is told how much time
 * has passed. Play and TakeOver add voices, while Stop, StopAll and Advance remove them, so being
 * in the list is what counts as playing. Nothing here locks, so the calls must not overlap between
 * threads.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

namespace Platform {

VoiceId SilentAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    const double length = clip.Length();
    if (length <= 0.0) {
        return 0;  // an empty clip is over before it starts
    }
    const VoiceId id = next_++;
    voices_.push_back(Voice{id, length, loop, volume, clip});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::StopAll() {
    voices_.clear();
}

const SilentAudioBackend::Voice* SilentAudioBackend::FindVoice(VoiceId id) const {
    for (const auto& v : voices_) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    return voice != 0 && FindVoice(voice) != nullptr;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (auto& v : voices_) {
        if (v.id == voice) {
            v.volume = volume;
        }
    }
}

void SilentAudioBackend::Advance(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    for (auto& v : voices_) {
        // Counted for loops too, as Handover passes it on and the next backend works out the place
        // in the clip from it.
        v.played += seconds;
        if (!v.loop) {
            v.remaining -= seconds;
        }
    }
    // A voice whose length is used up by this frame has finished: it reads as idle from now on.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 1e-9; });
}

// Copies the voices and leaves this backend as it was. Finished ones are already gone from the
// list.
std::optional<VoiceHandover> SilentAudioBackend::Handover() const {
    VoiceHandover handover;
    handover.nextId = next_;
    handover.voices.reserve(voices_.size());
    for (const auto& v : voices_) {
        handover.voices.push_back({v.id, v.clip, v.loop, v.volume, v.played});
    }
    return handover;
}

int SilentAudioBackend::TakeOver(const VoiceHandover& from) {
    int resumed = 0;
    for (const auto& v : from.voices) {
        // A 2.0 s clip with 0.5 s played has 1.5 s left. For a loop this may be negative, which
        // does no harm because Advance ignores it.
        const double remaining = v.clip.Length() - v.played;
        if (v.id != 0 && (v.loop || remaining > 1e-9)) {
            voices_.push_back(Voice{v.id, remaining, v.loop, v.volume, v.clip, v.played});
            ++resumed;
        }
    }
    // Keeps later ids clear of those taken over.
    next_ = std::max(next_, from.nextId);
    return resumed;
}

std::size_t SilentAudioBackend::PlayingCount() const {
    return voices_.size();
}

}  // namespace Platform
