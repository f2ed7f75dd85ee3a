// A sound file's header, as the silent backend reads it for the sound's length: never a crash,
// and a clip it accepts has a rate, channels and a length that make sense.
#include <cmath>
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = FuzzSupport::Scratch() / "sound.wav";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto clip = Platform::AudioClip::FromFile("sound", file);
    if (clip) {
        HR_FUZZ_CHECK(clip->SampleRate() > 0);
        HR_FUZZ_CHECK(clip->Channels() > 0);
        HR_FUZZ_CHECK(clip->Frames() >= 0);
        HR_FUZZ_CHECK(std::isfinite(clip->Length()) && clip->Length() >= 0);
    }
    return 0;
}
