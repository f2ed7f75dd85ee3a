#pragma once

#include <SDL_mixer.h>

namespace Platform {

// SDL_mixer's functions. On the desktop the library is loaded when the sound device first opens,
// after the window's first frame, instead of at the program's start: with its codecs (FluidSynth,
// GLib, JACK, Opus, Vorbis, ModPlug...) it brought about twenty shared libraries into every run,
// headless ones included. In a web page it is linked in and these point at it directly.
struct MixerLibrary {
    // The library, or nullptr (the reason logged once) when it cannot be loaded. Thread-safe.
    static const MixerLibrary* Get();

    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HookMusic) HookMusic = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
};

}  // namespace Platform
