#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "support/TempDir.h"

namespace Platform {
namespace {

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A PCM WAV of silence, or for 16 bits a square wave of that amplitude; an extra chunk before
// "data" as some editors write.
std::string Wav(int rate, int channels, int bits, std::uint32_t frames, bool extraChunk = false,
                std::int16_t amplitude = 0) {
    const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, static_cast<std::uint16_t>(channels));
    Put32(body, static_cast<std::uint32_t>(rate));
    Put32(body, static_cast<std::uint32_t>(rate) * block);
    Put16(body, block);
    Put16(body, static_cast<std::uint16_t>(bits));
    if (extraChunk) {
        body += "LIST";
        Put32(body, 3);
        body += "abc";
        body.push_back('\0');  // odd sizes are padded
    }
    body += "data";
    Put32(body, frames * block);
    if (amplitude != 0 && bits == 16) {
        for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i) {
            Put16(body, static_cast<std::uint16_t>((i / 50) % 2 == 0 ? amplitude : -amplitude));
        }
    } else {
        body.append(frames * block, '\0');
    }
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(AudioClip, ReadsTheLengthFromTheHeaderAndRefusesOtherFiles) {
    TestSupport::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        double length;  // < 0: refused
    };
    const std::vector<Case> cases = {
        {"half.wav", Wav(44100, 1, 16, 22050), 0.5},
        {"stereo8.wav", Wav(22050, 2, 8, 11025, true), 0.5},
        {"quarter.wav", Wav(8000, 1, 16, 2000), 0.25},
        {"text.wav", "not a sound at all, just words", -1},
        {"cut.wav", Wav(44100, 1, 16, 100).substr(0, 30), -1},
        {"empty.wav", "", -1},
    };
    for (const Case& c : cases) {
        Write(dir.Path() / c.name, c.bytes);
        auto clip = AudioClip::FromFile(c.name, dir.Path() / c.name);
        if (c.length < 0) {
            EXPECT_EQ(clip, nullptr) << c.name;
        } else {
            ASSERT_NE(clip, nullptr) << c.name;
            EXPECT_DOUBLE_EQ(clip->Length(), c.length) << c.name;
        }
    }
    EXPECT_EQ(AudioClip::FromFile("gone", dir.Path() / "gone.wav"), nullptr);
}

// A world with the audio system and a pool of effect sources, over sounds in a temporary
// resources folder: "short" lasts 0.5 s, "long" 2 s.
struct SilentPool : ::testing::Test {
    TestSupport::TempDir resources;
    World world;
    std::vector<AudioSource*> pool;

    void SetUp() override {
        Write(resources.Path() / "sounds" / "short.wav", Wav(44100, 1, 16, 22050));
        Write(resources.Path() / "sounds" / "long.wav", Wav(44100, 1, 16, 88200));
        Files::SetResourcesRoot(resources.Path());
        AudioEngine::Instance().UseSilent();
        world.AddSystem<AudioSystem>();
        Node* manager = world.CreateNode("GameManager");
        for (int i = 0; i < 4; ++i) {
            pool.push_back(manager->AddComponent<AudioSource>());
        }
    }
    void TearDown() override { Files::SetResourcesRoot({}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }
    int Playing() const {
        int n = 0;
        for (auto* s : pool) {
            n += s->IsPlaying() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SilentPool, ASourcePlaysForItsClipsLengthInFrameTimeEvenWhenTheGameIsPaused) {
    pool[0]->SetClip("short");
    ASSERT_NE(pool[0]->Clip(), nullptr);
    pool[0]->Play();
    Time::SetTimeScale(0.0f);  // the pause screen: sound goes on
    Frames(29);
    EXPECT_TRUE(pool[0]->IsPlaying());
    Frames(1);  // 30 frames of 1/60 s: the half second is over
    EXPECT_FALSE(pool[0]->IsPlaying());
    Time::SetTimeScale(1.0f);

    // Playing again starts from the beginning.
    pool[0]->Play();
    Frames(20);
    pool[0]->Play();
    Frames(20);
    EXPECT_TRUE(pool[0]->IsPlaying());
    Frames(10);
    EXPECT_FALSE(pool[0]->IsPlaying());
}

TEST_F(SilentPool, LoopsPlayUntilStoppedAndAFullPoolFreesUpAsClipsEnd) {
    pool[0]->SetClip("short");
    pool[0]->SetLoop(true);
    pool[0]->SetVolume(0.5f);
    pool[0]->Play();
    for (int i = 1; i < 4; ++i) {
        pool[static_cast<std::size_t>(i)]->SetClip(i == 1 ? "short" : "long");
        pool[static_cast<std::size_t>(i)]->Play();
    }
    EXPECT_EQ(Playing(), 4);
    Frames(60);  // one second: the short effect is done, the long ones and the loop go on
    EXPECT_EQ(Playing(), 3);
    EXPECT_FALSE(pool[1]->IsPlaying());
    Frames(60);
    EXPECT_EQ(Playing(), 1);
    EXPECT_TRUE(pool[0]->IsPlaying());
    pool[0]->Stop();
    EXPECT_EQ(Playing(), 0);
    EXPECT_FLOAT_EQ(pool[0]->Volume(), 0.5f);
}

TEST_F(SilentPool, AMissingClipPlaysNothingAndIsReportedOnce) {
    Log::StartCapture();
    pool[0]->SetClip("no_such_sound");
    pool[1]->SetClip("no_such_sound");
    EXPECT_EQ(pool[0]->Clip(), nullptr);
    pool[0]->Play();
    EXPECT_FALSE(pool[0]->IsPlaying());
    int reports = 0;
    for (const auto& line : Log::CapturedLines()) {
        reports += line.find("no_such_sound") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(SilentPool, DisablingTheNodeOrSwitchingBackendsStopsTheSound) {
    pool[0]->SetClip("long");
    pool[0]->Play();
    pool[0]->GetNode()->SetActive(false);
    EXPECT_FALSE(pool[0]->IsPlaying());
    pool[0]->GetNode()->SetActive(true);
    pool[0]->Play();
    EXPECT_TRUE(pool[0]->IsPlaying());
    AudioEngine::Instance().UseSilent();
    EXPECT_FALSE(pool[0]->IsPlaying());
}

// Play mode opens the device after the first frame: what the silent backend plays by then goes on
// through the speakers (SDL's disk driver here, whose samples land in a file) from where it is,
// and the sources still control their sounds.
TEST_F(SilentPool, TheMixerTakingOverGoesOnWithTheSoundsWhereTheyAre) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    Write(resources.Path() / "sounds" / "tone.wav", Wav(44100, 1, 16, 44100, false, 8000));
    pool[0]->SetClip("tone");
    pool[0]->SetLoop(true);
    pool[1]->SetClip("long");
    pool[2]->SetClip("short");
    for (int i = 0; i < 3; ++i) {
        pool[i]->Play();
    }
    Frames(108);  // 1.8 s: the short one is over, the long one has 0.2 s left
    ASSERT_FALSE(pool[2]->IsPlaying());
    if (!AudioEngine::Instance().UseMixer()) {
        GTEST_SKIP() << "no disk audio driver";
    }
    EXPECT_EQ(AudioEngine::Instance().Backend().Name(), "sdl-mixer");
    EXPECT_TRUE(pool[0]->IsPlaying());
    EXPECT_TRUE(pool[1]->IsPlaying());
    EXPECT_FALSE(pool[2]->IsPlaying());
    // A new sound gets an id of its own, never that of one that ended.
    pool[2]->Play();
    EXPECT_TRUE(pool[2]->IsPlaying());
    pool[2]->Stop();
    EXPECT_TRUE(pool[0]->IsPlaying());
    EXPECT_TRUE(pool[1]->IsPlaying());

    const std::uintmax_t mixed = 44100 * 4 * 6 / 10;  // 0.6 s of 16-bit stereo
    for (int wait = 0; wait < 400; ++wait) {
        std::error_code error;
        if (std::filesystem::file_size(file, error) >= mixed) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // The long one played its last 0.2 s, not the whole clip again; the loop goes on until stopped.
    EXPECT_FALSE(pool[1]->IsPlaying());
    EXPECT_TRUE(pool[0]->IsPlaying());
    pool[0]->Stop();
    EXPECT_FALSE(pool[0]->IsPlaying());
    AudioEngine::Instance().UseSilent();  // closes the device and its file

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), mixed);
    int peak = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                      (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(peak, 4000);  // the tone was heard
}

TEST(SoundCatalogue, EveryGameClipIsAShortMonoWav) {
    const char* names[] = {"menu_tune",    "thud_light",   "thud_mid",        "thud_heavy",   "damage_hit",
                           "spawn_bull_1", "spawn_bull_2", "spawn_bull_3",    "spawn_bull_4", "spawn_bull_5",
                           "start_go",     "crown_chime",  "win_fanfare",     "win_cheers",   "loss_horn",
                           "loss_groan",   "tick",         "timer_tick_buzz", "button_click", "card_select",
                           "power_deploy", "power_buff"};
    for (const char* name : names) {
        auto clip = AudioEngine::Instance().Clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Channels(), 1) << name;
        EXPECT_EQ(clip->SampleRate(), 44100) << name;
        EXPECT_GT(clip->Length(), 0.03) << name;
        EXPECT_LE(clip->Length(), std::string(name) == "menu_tune" ? 20.0 : 3.0) << name;
    }
}

TEST(MixerBackend, PlaysAndStopsOnTheDummyDevice) {
    // SDL's dummy driver mixes without a sound card, so the mixer path runs anywhere.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = MixerAudioBackend::Open(8);
    if (!mixer) {
        GTEST_SKIP() << "no audio driver at all";
    }
    auto clip = AudioEngine::Instance().Clip("menu_tune");
    ASSERT_NE(clip, nullptr);
    const VoiceId a = mixer->Play(*clip, true, 0.5f);
    const VoiceId b = mixer->Play(*clip, false, 1.0f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    EXPECT_TRUE(mixer->IsPlaying(a));
    mixer->Stop(a);
    EXPECT_FALSE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    mixer->StopAll();
    EXPECT_FALSE(mixer->IsPlaying(b));
    EXPECT_FALSE(mixer->IsPlaying(0));
}

TEST(MixerBackend, LoudClipsTogetherStayBelowFullScaleOnTheDevice) {
    // SDL's disk driver writes the device's samples to a file (16-bit stereo here), a little
    // faster than real time.
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    auto mixer = MixerAudioBackend::Open(8);
    if (!mixer) {
        GTEST_SKIP() << "no disk audio driver";
    }
    // Six clips peaking near full scale at once: summed, several times full scale.
    for (const char* name :
         {"win_fanfare", "win_cheers", "thud_heavy", "thud_heavy", "damage_hit", "crown_chime"}) {
        auto clip = AudioEngine::Instance().Clip(name);
        ASSERT_NE(clip, nullptr) << name;
        ASSERT_NE(mixer->Play(*clip, false, 1.0f), 0u) << name;
    }
    const std::uintmax_t wanted = 44100 * 4;  // one second
    for (int wait = 0; wait < 400; ++wait) {
        std::error_code error;
        if (std::filesystem::file_size(file, error) >= wanted) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    mixer.reset();  // closes the device and its file

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), wanted);
    int peak = 0;
    std::size_t fullScale = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                      (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        const int level = std::abs(static_cast<int>(sample));
        peak = std::max(peak, level);
        fullScale += level >= 32767 ? 1 : 0;
    }
    EXPECT_EQ(fullScale, 0u);
    // Loud, not muted: the mix reaches the limiter's ceiling.
    EXPECT_GT(peak, 27000);
    EXPECT_LE(peak, 29300);
}

}  // namespace
}  // namespace Platform
