/*
 * Fills a table with the SDL_mixer functions the audio code calls, from a shared library on the
 * desktop and from linked code in a web page. Get builds the table on its first call and hands out
 * the same one afterwards.
 */
#include "platform/audio/MixerLibrary.h"

#include <optional>
#include <string>

#ifndef __EMSCRIPTEN__
#include "platform/library/SharedLibrary.h"
#include "platform/log/Log.h"
#endif

namespace Platform {

namespace {

#ifdef __EMSCRIPTEN__

// The initialisers go by position, so they must keep the order of the struct's members.
std::optional<MixerLibrary> Load() {
    return MixerLibrary{&Mix_OpenAudio, &Mix_QuerySpec, &Mix_CloseAudio, &Mix_AllocateChannels,
                        &Mix_HookMusic, &Mix_LoadWAV,   &Mix_FreeChunk};
}

#else

// The soname of the ABI these headers describe.
constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

std::optional<MixerLibrary> Load() {
    std::string error;
    // Static, so the library stays open as long as the function pointers taken from it are in use.
    static std::optional<SharedLibrary> library = SharedLibrary::Open(kMixerSoname, &error);
    if (!library) {
        Log::Warn("audio: cannot load {} ({}); sound is off", kMixerSoname, error);
        return std::nullopt;
    }
    MixerLibrary m;
    // All or nothing: one missing function rejects the table, so callers need not check single
    // pointers.
    if (!library->Bind(m.OpenAudio, "Mix_OpenAudio") || !library->Bind(m.QuerySpec, "Mix_QuerySpec") ||
        !library->Bind(m.CloseAudio, "Mix_CloseAudio") ||
        !library->Bind(m.AllocateChannels, "Mix_AllocateChannels") ||
        !library->Bind(m.HookMusic, "Mix_HookMusic") || !library->Bind(m.LoadWAV, "Mix_LoadWAV") ||
        !library->Bind(m.FreeChunk, "Mix_FreeChunk")) {
        Log::Warn("audio: {} lacks a function this build calls; sound is off", kMixerSoname);
        return std::nullopt;
    }
    return m;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    // A failed load is kept as an empty optional, so it is neither retried nor logged again.
    static const std::optional<MixerLibrary> loaded = Load();
    return loaded ? &*loaded : nullptr;
}

}  // namespace Platform
