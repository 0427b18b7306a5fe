#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "game/state/SaveData_Level.h"

// Makes a level set whose difficulty rises with the level number, in steps of ten: every
// tenth level is a hard one and the two after it are breathers. A level is built from
// patterns that span several rows (scattered blocks, full rows, rows with a moving gap,
// pyramids, diagonals, walls, checkers, boxes around an explosive); lasers come from level 2,
// explosives from level 5, hit points rise up to the top colour band.
class LevelGenerator {
  public:
    struct Level {
        SaveData_Level rows;  // in level order: the first row starts lowest
        int32_t ballCount;    // as the ball-count file holds it (before the difficulty rule)
    };

    static constexpr uint64_t kDefaultSeed = 20261224;
    static constexpr int kDefaultLevels = 500;

    // Variant v of level n: the layout drawn from another stream, a little gentler for each
    // step. The shipped set records the variant of each level that the level checker won.
    using Variants = std::map<int, int>;

    static std::vector<Level> Generate(uint64_t seed, int levelCount,
                                       const Variants& variants = {});
    static Level MakeLevel(uint64_t seed, int n, int levelCount, int variant);

    // Difficulty of level n of a set of `levelCount`, about 0 (first) to 1.3 (the hardest).
    static double Difficulty(int n, int levelCount);
    static int32_t BallCount(int n, int levelCount);

    // The balls a level plays with: the count of the ball-count file lowered by the play
    // scene's difficulty rule.
    static int32_t BallsPlayed(int32_t fileCount);
};
