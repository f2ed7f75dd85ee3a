/*
 * Reads a WAV file's header to learn its sample rate, channel count and length in frames. FromFile
 * checks the RIFF and WAVE marks, then walks the chunks until it reaches the sample data, whose
 * size gives the length. Every failure on the way returns nullptr, so a clip it returns has a
 * positive rate and channel count.
 */
#include "platform/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace Platform {

namespace {

// WAV numbers are little-endian; building them byte by byte works on any host order or alignment.
// The bytes 44 AC 00 00 in hex give 44100.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path path, int sampleRate, int channels,
                     long long frames)
    : name_(std::move(name)),
      path_(std::move(path)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames) {}

std::shared_ptr<const AudioClip> AudioClip::FromFile(std::string name, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(riff.data() + 8), 4) != "WAVE") {
        return nullptr;
    }
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    bool haveFormat = false;
    // Walk the chunks: "fmt " gives the layout, "data" the sample bytes (not read).
    for (int guard = 0; guard < 64; ++guard) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
            return nullptr;
        }
        const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
        const std::uint32_t size = Le32(header.data() + 4);
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) {
                return nullptr;
            }
            const std::uint16_t format = Le16(fmt.data());
            channels = Le16(fmt.data() + 2);
            rate = static_cast<int>(Le32(fmt.data() + 4));
            // Bytes in one frame, meaning one sample for every channel; the data size is divided
            // by it below, so zero is refused.
            blockAlign = Le16(fmt.data() + 12);
            // 1 = PCM, 3 = float, 0xFFFE = extensible (its sub-format is PCM or float in practice).
            if ((format != 1 && format != 3 && format != 0xFFFE) || channels <= 0 || rate <= 0 ||
                blockAlign <= 0) {
                return nullptr;
            }
            haveFormat = true;
            // Chunks are padded to an even length. 16 bytes are already read, so a size of 18
            // skips 2 more, and a size of 17 skips 1 plus the pad byte.
            in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1u)), std::ios::cur);
        } else if (id == "data") {
            if (!haveFormat) {
                return nullptr;
            }
            // The length comes from the size the chunk declares: 176400 bytes at 4 per frame make
            // 44100 frames.
            return std::make_shared<AudioClip>(
                std::move(name), path, rate, channels,
                static_cast<long long>(size / static_cast<std::uint32_t>(blockAlign)));
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
        if (!in) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace Platform
