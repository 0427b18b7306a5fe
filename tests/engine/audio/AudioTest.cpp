#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) {
    return std::string(NV_TEST_FIXTURES) + "/audio/" + name;
}

// One Ogg page: header, segment table for a single packet, the packet.
std::string OggPage(uint8_t type, uint64_t granule, uint32_t serial, const std::string& packet) {
    std::string p = "OggS";
    p += '\0';
    p += static_cast<char>(type);
    for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) p += static_cast<char>((serial >> (8 * i)) & 0xff);
    p += std::string(8, '\0');  // sequence and checksum: not checked for the length
    p += static_cast<char>(1);
    p += static_cast<char>(packet.size());
    return p + packet;
}

std::string VorbisId(uint8_t channels, uint32_t rate) {
    std::string id = "\x01vorbis";
    id += std::string(4, '\0');
    id += static_cast<char>(channels);
    for (int i = 0; i < 4; ++i) id += static_cast<char>((rate >> (8 * i)) & 0xff);
    return id + std::string(14, '\0');
}

// A plain WAV of silence, 8-bit mono at 8 kHz.
std::string SilentWav(double seconds) {
    const uint32_t samples = static_cast<uint32_t>(seconds * 8000);
    auto word = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    return "RIFF" + word(36 + samples, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(1, 2) +
           word(8000, 4) + word(8000, 4) + word(1, 2) + word(8, 2) + "data" + word(samples, 4) +
           std::string(samples, '\x80');
}

class AudioTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        audio = AudioSystem::Instance();
        quarter = AudioClip::LoadFile(Fixture("tone_250ms_mono8.wav"));
        half = AudioClip::LoadFile(Fixture("tone_500ms_stereo16.wav"));
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = quarter;
    }
    void RunRealSeconds(double seconds) {
        double end = Time::unscaledTime + seconds;
        while (Time::unscaledTime < end - 1e-9) eng->RunFrame();
    }
    AudioSystem* audio = nullptr;
    AudioClipRef quarter, half;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipLengthsComeFromTheFilesAndBadFilesAreNamed) {
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->silent());  // headless: no device
    ASSERT_TRUE(quarter && half);
    EXPECT_FLOAT_EQ(quarter->length(), 0.25f);
    EXPECT_FLOAT_EQ(half->length(), 0.5f);
    EXPECT_EQ(half->channels(), 2);
    EXPECT_EQ(half->frequency(), 8000);
    EXPECT_EQ(quarter->name(), "tone_250ms_mono8");

    // Ogg Vorbis: rate from the identification header, length from the last page.
    std::string ogg = OggPage(2, 0, 7, VorbisId(2, 44100)) + OggPage(0, 22050, 7, "data") +
                      OggPage(0, 66150, 9, "other stream") + OggPage(4, 33075, 7, "end");
    std::string dir = testing::TempDir();
    std::ofstream(dir + "/clip.ogg", std::ios::binary) << ogg;
    auto vorbis = AudioClip::LoadFile(dir + "/clip.ogg");
    ASSERT_TRUE(vorbis);
    EXPECT_FLOAT_EQ(vorbis->length(), 0.75f);

    struct Bad {
        std::string file, reason;
    } bad[] = {
        {Fixture("truncated.wav"), "truncated.wav\" is neither"},
        {Fixture("not_a_sound.wav"), "not_a_sound.wav\" is neither"},
        {Fixture("absent.wav"), "Cannot read the sound file"},
        {dir + "/cut.ogg", "cut.ogg\" is not a readable Ogg Vorbis stream"},
        {dir + "/opus.ogg", "no Vorbis identification header"},
    };
    std::ofstream(dir + "/cut.ogg", std::ios::binary) << ogg.substr(0, 40);
    std::ofstream(dir + "/opus.ogg", std::ios::binary) << OggPage(2, 0, 1, "OpusHead........");
    for (const auto& b : bad) {
        LogCapture log;
        EXPECT_FALSE(AudioClip::LoadFile(b.file)) << b.file;
        EXPECT_TRUE(log.Contains(b.reason, LogLevel::Error)) << b.file;
    }
    // By resource path: found under the assets folder, loaded once.
    std::string assets = Folders::Assets();
    Folders::SetAssets(NV_TEST_FIXTURES);
    auto byPath = AudioClip::Load("audio/tone_500ms_stereo16");
    Folders::SetAssets(assets);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->name(), "audio/tone_500ms_stereo16");
    Folders::SetAssets(NV_TEST_FIXTURES);
    EXPECT_EQ(AudioClip::Load("audio/tone_500ms_stereo16"), byPath);
    Folders::SetAssets(assets);

    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("sounds/no_such_sound"));
    EXPECT_TRUE(log.Contains("No sound \"sounds/no_such_sound\"", LogLevel::Error));
    EXPECT_FALSE(AudioClip::Load("../../etc/passwd"));
}

TEST_F(AudioTest, OneShotOverlapsWhileIsPlayingFollowsClipLengths) {
    source->Play();
    source->PlayOneShot(half);
    source->PlayOneShot(half, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    EXPECT_EQ(audio->voicesPlaying(), 3);
    EXPECT_EQ(audio->playedCount(), 3);
    EXPECT_EQ(audio->playedCount("tone_500ms_stereo16"), 2);

    // Real time, like a device: a paused game does not hold the sound.
    Time::timeScale = 0;
    RunRealSeconds(0.25 - 1.0 / 60);
    EXPECT_TRUE(source->isPlaying());
    RunRealSeconds(1.0 / 60);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 2);

    // Play restarts the own clip and leaves the one-shots alone.
    source->Play();
    RunRealSeconds(0.15);
    source->Play();
    EXPECT_EQ(audio->voicesPlaying(), 3);
    RunRealSeconds(0.2);  // 0.35 s after the first of the two plays
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 0);  // 0.6 s in
    RunRealSeconds(0.05);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->voicesPlaying(), 0);
    EXPECT_EQ(audio->playedCount("tone_250ms_mono8"), 3);
}

TEST_F(AudioTest, StopLoopMuteAndSwitchingOff) {
    source->loop = true;
    source->Play();
    source->PlayOneShot(half);
    RunRealSeconds(1.0);
    EXPECT_TRUE(source->isPlaying());  // a loop plays until stopped
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->voicesPlaying(), 0);

    // Muted voices keep their timing.
    source->loop = false;
    source->mute = true;
    source->Play();
    RunRealSeconds(0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->effectiveVolume(1), 0.0f);

    // Switching off stops the source and a switched-off source does not start.
    source->PlayOneShot(half);
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->voicesPlaying(), 0);
    LogCapture log;
    source->Play();
    source->PlayOneShot(half);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->voicesPlaying(), 0);
    EXPECT_TRUE(log.Contains("switched-off audio source of \"Speaker\"", LogLevel::Error));

    // A destroyed source takes its voices with it.
    source->gameObject().SetActive(true);
    source->Play();
    GameObject::Destroy(&source->gameObject());
    eng->RunFrame();
    EXPECT_EQ(audio->voicesPlaying(), 0);
}

TEST_F(AudioTest, PlayOnAwakeAndMissingClips) {
    auto* o = GameObject::Create("Jingle");
    auto* jingle = o->AddComponent<AudioSource>();
    jingle->clip = half;
    jingle->playOnAwake = true;
    eng->RunFrame();
    EXPECT_TRUE(jingle->isPlaying());
    o->SetActive(false);
    o->SetActive(true);  // plays again when switched back on
    EXPECT_TRUE(jingle->isPlaying());

    LogCapture log;
    source->clip = nullptr;
    source->Play();
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.entries().size(), 2u);  // the missing own clip is reported once
}

}  // namespace

namespace {

// The device opens apart, after the first frames: a short sound asked for before, whose time
// ran out before it opened, still plays once it is open, and counts once.
TEST_F(AudioTest, AFirstSoundAskedForBeforeTheDeviceOpensPlaysOnceItIs) {
    AudioSystem device(true);
    int a = device.StartVoice(quarter, 1, false, nullptr);
    EXPECT_TRUE(device.silent());  // not even opening within the frame that asked
    RunRealSeconds(0.5);
    EXPECT_FALSE(device.IsPlaying(a));
    device.EarlyUpdate();
    device.WaitForDevice();
    device.EarlyUpdate();
    EXPECT_EQ(quarter->decoded(), !device.silent());
    EXPECT_FALSE(half->decoded());
    EXPECT_EQ(device.playedCount(), 1);
    EXPECT_EQ(device.voicesPlaying(), 0);
}

// The device waits for the scene's first drawn frames: from the third frame on, it opens at
// the first that follows a frame on time, and by the thirtieth whatever the frames took.
TEST_F(AudioTest, TheDeviceOpensAfterAFrameOnTimeOrByTheThirtieth) {
    const struct {
        const char* name;
        std::vector<float> frames;  // each frame's time since the one before, from the first
        int64_t opensAt;
    } cases[] = {
        {"on time", {0.001f, 0.016f, 0.017f}, 3},
        {"two late frames", {0.001f, 0.016f, 0.031f, 0.022f, 0.0167f}, 5},
        {"a slow machine", std::vector<float>(40, 0.05f), 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSystem device(true);
        device.StartVoice(quarter, 1, false, nullptr);  // asked for in the first frame
        int64_t opened = 0;
        for (size_t i = 0; i < c.frames.size() && !opened; ++i) {
            Time::frameCount = static_cast<int64_t>(i) + 1;
            Time::unscaledDeltaTime = c.frames[i];
            device.EarlyUpdate();
            if (device.deviceTried()) opened = Time::frameCount;
        }
        EXPECT_EQ(opened, c.opensAt);
        device.WaitForDevice();
    }
}

// With a device (SDL's dummy driver in tests) the mixer plays the sound and the timing is the
// same as the silent backend's; a device that cannot open falls back to silence, logged once.
// The device opens apart: the first sound, started while it opens, plays once it is open.
TEST_F(AudioTest, DeviceBackendKeepsTheSameTiming) {
    LogCapture log;
    AudioSystem device(true);
    int a = device.StartVoice(quarter, 1, false, nullptr);
    device.WaitForDevice();
    if (device.silent()) {
        EXPECT_TRUE(log.Contains("sounds stay silent", LogLevel::Info));
    } else {
        EXPECT_TRUE(quarter->chunk());
    }
    int b = device.StartVoice(half, 0.5f, false, nullptr);
    int c = device.StartVoice(half, 1, true, nullptr);
    EXPECT_EQ(device.voicesPlaying(), 3);
    RunRealSeconds(0.25);
    EXPECT_FALSE(device.IsPlaying(a));
    EXPECT_TRUE(device.IsPlaying(b));
    device.StopVoice(b);
    EXPECT_FALSE(device.IsPlaying(b));
    RunRealSeconds(1);
    device.EarlyUpdate();
    EXPECT_TRUE(device.IsPlaying(c));
    EXPECT_EQ(device.voicesPlaying(), 1);
    device.StopVoice(c);
    EXPECT_EQ(device.playedCount(), 3);
    EXPECT_EQ(device.StartVoice(nullptr, 1, false, nullptr), 0);
}

// A long looping sound (music) plays from its file as it goes instead of decoded whole. The
// mixer has one stream: a second long loop meanwhile is decoded, and once the first stops the
// stream serves again.
TEST_F(AudioTest, ALongLoopPlaysFromItsFileAsItGoes) {
    const std::string file = testing::TempDir() + "/long_loop.wav";
    std::ofstream(file, std::ios::binary) << SilentWav(AudioClip::kStreamedFrom + 1);
    auto music = AudioClip::LoadFile(file), other = AudioClip::LoadFile(file);
    ASSERT_TRUE(music && other);
    LogCapture log;
    AudioSystem device(true);
    int a = device.StartVoice(music, 0.3f, true, nullptr);
    device.WaitForDevice();
    if (device.silent())
        GTEST_SKIP() << "no audio device: "
                     << (log.entries().empty() ? "" : log.entries()[0].message);
    EXPECT_TRUE(music->streamed());
    EXPECT_FALSE(music->decoded());
    int b = device.StartVoice(other, 1, true, nullptr);
    EXPECT_TRUE(other->decoded());
    EXPECT_FALSE(other->streamed());
    device.StartVoice(half, 1, true, nullptr);  // short: decoded as ever
    EXPECT_FALSE(half->streamed());
    RunRealSeconds(0.1);
    device.EarlyUpdate();
    EXPECT_TRUE(device.IsPlaying(a));
    device.StopVoice(a);
    device.StopVoice(b);
    device.StartVoice(other, 1, true, nullptr);
    EXPECT_TRUE(other->streamed());
}

}  // namespace
