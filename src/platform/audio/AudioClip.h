#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Platform {

// A sound by name ("thud_heavy" is resources/sounds/thud_heavy.wav). Only the header is read here:
// its length is what the silent backend needs; the mixer loads the samples itself on first play.
class AudioClip {
public:
    // nullptr when the file is missing or is not a PCM WAV file.
    static std::shared_ptr<const AudioClip> FromFile(std::string name, const std::filesystem::path& path);

    AudioClip(std::string name, std::filesystem::path path, int sampleRate, int channels, long long frames);

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Path() const { return path_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    long long Frames() const { return frames_; }
    // Seconds.
    double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }

private:
    std::string name_;
    std::filesystem::path path_;
    int sampleRate_;
    int channels_;
    long long frames_;
};

}  // namespace Platform
