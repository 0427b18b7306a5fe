// What would be heard, written to a file by SDL's disk audio driver: a hit sounds, and with
// the sound switched off the game is silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "game/board/BlockManager.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"

namespace {

// The loudest sample the device was given in the 0.4 s of real time after a hit, or none.
int LoudestHeard(bool soundOn, bool hit) {
    // The process's own file and folder: two test runs at once (a build's and a sanitizer's)
    // would otherwise hear each other.
    const std::string own = "nv_heard-" + std::to_string(getpid());
    const std::string file = ::testing::TempDir() + own + ".raw";
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        engine::EngineConfig config;
        config.headless = false;  // a window on the dummy video driver, and an audio device
        auto eng = std::make_unique<engine::Engine>(config);
        engine::Folders::SetPersistentData(::testing::TempDir() + own);
        Informations::ResetToProcessStart();
        Informations::SoundOn = soundOn;
        Informations::LatestLevel = 1;
        Informations::CurrentLevelInt = 1;
        Informations::LevelBallCount = std::make_shared<BallCounts>(3, 10);
        std::vector<LevelRow> rows(1);
        rows[0][0] = {1, 50};
        Informations::LoadedLevel = std::make_shared<LevelQueue>(rows.begin(), rows.end());
        game::RegisterPlayScene();
        eng->StartScene("PlayScene");
        auto* manager =
            engine::GameObject::Find("PlaySceneManager")->GetComponent<game::PlaySceneManager>();
        // The music would be heard too; these cases are about the hit alone.
        manager->AudioSource_Music->mute = true;
        eng->RunFrame();
        if (hit) manager->blockManager->PlayHitSound();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < end) {
            eng->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::error_code gone;
    std::filesystem::remove(file, gone);
    std::filesystem::remove_all(::testing::TempDir() + own, gone);
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               (static_cast<uint8_t>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    // No file at all: nothing asked for the device, which opens at the first sound.
    return loudest;
}

}  // namespace

TEST(HeardSound, AHitIsHeardAndSoundOffIsSilence) {
    struct Case {
        bool soundOn, hit;
        bool heard;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.soundOn ? "sound on" : "sound off")
                                        << (c.hit ? ", a hit" : ", nothing"));
        const int loudest = LoudestHeard(c.soundOn, c.hit);
        if (c.heard)
            EXPECT_GT(loudest, 1000);
        else
            EXPECT_EQ(loudest, 0);
    }
}
