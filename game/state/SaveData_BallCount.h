#pragma once
#include <memory>

#include "game/state/StateTypes.h"

// The ball-count file's record: entry n-1 is the number of balls of level n.
struct SaveData_BallCount {
    std::shared_ptr<BallCounts> LevelBallCount;

    // The record sharing the store's current list object.
    static SaveData_BallCount FromStore();
};
