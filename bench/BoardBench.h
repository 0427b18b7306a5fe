#pragma once
// A board the benchmarks play on: a level of `rows` rows, each block {kind, hit points} from
// cell(row, column) ({0, 0} for none), opened as level 1 of `levels` with `balls` balls each in
// the play scene and run one frame. Returns the scene's manager.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"

template <class Cell>
game::PlaySceneManager* OpenBoard(engine::Engine& eng, int rows, Cell cell, int levels, int balls) {
    auto level = std::make_shared<LevelQueue>();
    for (int i = 0; i < rows; ++i) {
        LevelRow row{};
        for (int x = 0; x < kLevelColumns; ++x) row[x] = cell(i, x);
        level->push_back(row);
    }
    Informations::LoadedLevel = level;
    Informations::LevelBallCount = std::make_shared<BallCounts>(levels, balls);
    Informations::CurrentLevelInt = 1;
    game::RegisterPlayScene();
    eng.StartScene("PlayScene");
    eng.RunFrame();
    return engine::GameObject::Find("PlaySceneManager")->GetComponent<game::PlaySceneManager>();
}
