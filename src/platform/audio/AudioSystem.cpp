/*
 * Moves the audio backend's clock on by unscaled time at each update.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioEngine.h"
#include "platform/scene/Time.h"

namespace Platform {

void AudioSystem::Update(World& /*world*/, float /*dt*/) {
    AudioEngine::Instance().Advance(Time::UnscaledDeltaTime());
}

}  // namespace Platform
