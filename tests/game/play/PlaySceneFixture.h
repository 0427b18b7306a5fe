#pragma once
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/board/Ball.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/ObjectPooler.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/ads/TempFolder.h"

// One cell of a level row: kind code and hit points.
struct Cell {
    int kind = 0;
    int hp = 0;
};

// Builds a row from up to 9 cells, the rest empty.
inline LevelRow Row(std::initializer_list<Cell> cells) {
    LevelRow row{};
    int x = 0;
    for (const Cell& c : cells) {
        if (x >= 9) break;
        row[x][0] = c.kind;
        row[x][1] = c.hp;
        ++x;
    }
    return row;
}
inline LevelRow EmptyRow() {
    return LevelRow{};
}

// The real play scene, headless, on a level given as rows.
class PlaySceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Wins, losses and purchases save at once: into a folder of the test's own, fresh, so
        // that tests run side by side never see each other's save.
        engine::Folders::SetPersistentData(data.path());
        Informations::ResetToProcessStart();
        Informations::SoundOn = true;
        Informations::LatestLevel = 1;
        Informations::RewardedAdReady = true;
        Informations::GetGoldReady = true;
        game::RegisterPlayScene();
    }

    // A fresh engine (and so a fresh play scene at the next Open), for a table of cases in
    // one test; `frameTime` is the headless frame's length. `drawn`: into an offscreen
    // surface, for what only shows (a headless engine that draws nothing leaves it out).
    void NewEngine(float frameTime = 1.0f / 60.0f, bool drawn = false) {
        eng.reset();
        engine::EngineConfig config;
        config.headless = true;
        config.offscreen = drawn;
        config.headlessFrameTime = frameTime;
        eng = std::make_unique<engine::Engine>(config);
        game::RegisterPlayScene();
    }

    // Opens the play scene on these rows, with `balls` in the ball-count file for every level
    // (the scene lowers large counts by its difficulty rule).
    void Open(std::vector<LevelRow> rows, int balls, int levels = 3, int level = 1) {
        Informations::LoadedLevel = std::make_shared<LevelQueue>(rows.begin(), rows.end());
        Informations::LevelBallCount = std::make_shared<BallCounts>(levels, balls);
        Informations::CurrentLevelInt = level;
        eng->StartScene("PlayScene");
        eng->RunFrame();
        manager =
            engine::GameObject::Find("PlaySceneManager")->GetComponent<game::PlaySceneManager>();
        board = manager->blockManager;
        pools = manager->objectPooler;
    }

    game::Block* At(int x, int y) const { return board->BlockAt(x, y); }
    int Hp(int x, int y) const { return At(x, y) ? At(x, y)->block_CurrentHP : -1; }

    // Screen point of the world point at `distance` from the launch point along `degrees`.
    engine::Vec2 ScreenAt(float degrees, float distance = 8) const {
        engine::Vec3 p = manager->LaunchPoint->transform().position();
        float r = degrees * 3.14159265f / 180;
        engine::Vec3 w{p.x + std::cos(r) * distance, p.y + std::sin(r) * distance, 0};
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    void Press(engine::Vec2 screen) {
        engine::Input::InjectPointer(screen, true);
        eng->RunFrame();
    }
    void Release(engine::Vec2 screen) {
        engine::Input::InjectPointer(screen, false);
        eng->RunFrame();
    }
    // A touch aim at that angle, held for two frames, then released.
    void AimAndRelease(float degrees) {
        engine::Vec2 s = ScreenAt(degrees);
        Press(s);
        Press(s);
        Release(s);
    }
    bool RoundOver() const {
        return manager->CurrentlyMovingBallCount == 0 && !manager->VolleyLaunching();
    }
    // Steps until the volley is down and launching is allowed again (or the level ended).
    bool RunUntilReady(int maxFrames = 60 * 120) {
        return eng->RunUntil(
            [&] { return manager->LevelEnded() || (RoundOver() && manager->CanLaunch); },
            maxFrames);
    }

    TempFolder data;
    game::PlaySceneManager* manager = nullptr;
    game::BlockManager* board = nullptr;
    game::ObjectPooler* pools = nullptr;
};
