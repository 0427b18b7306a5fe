#pragma once
#include <cstdint>
#include <vector>

#include "game/state/SaveData_Level.h"

// Makes a level set whose difficulty rises with the level number: more rows, more hit
// points (scaled to the balls a level plays with), lasers from level 3, explosives from
// level 8, ball counts from 15 upward. Early levels are short and gentle.
class LevelGenerator {
  public:
    struct Level {
        SaveData_Level rows;  // in level order: the first row starts lowest
        int32_t ballCount;    // as the ball-count file holds it (before the difficulty rule)
    };

    static constexpr uint64_t kDefaultSeed = 20261223;
    static constexpr int kDefaultLevels = 60;

    static std::vector<Level> Generate(uint64_t seed, int levelCount);

    // The balls a level plays with: the count of the ball-count file lowered by the play
    // scene's difficulty rule.
    static int32_t BallsPlayed(int32_t fileCount);
};
