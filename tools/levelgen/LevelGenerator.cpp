#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/SeededRandom.h"

namespace {

constexpr int kColumns = 9;
constexpr int kEmpty = 0, kNormal = 1;
constexpr int kLaserCross = 2, kLaserRow = 3, kLaserColumn = 4;
constexpr int kExplosiveCross = 5, kExplosiveRow = 6, kExplosiveColumn = 7;

struct Cell {
    int kind = kEmpty;
    int hp = 0;
};
using Row = std::array<Cell, kColumns>;

// Which cells of a row hold blocks, by one of a few shapes so rows do not all look alike.
std::array<bool, kColumns> Shape(SeededRandom& rng, double density) {
    std::array<bool, kColumns> on{};
    const int pick = rng.Range(0, 99);
    if (pick < 55) {  // scattered
        for (auto& c : on) c = rng.Chance(density);
    } else if (pick < 75) {  // mirrored about the middle column
        for (int x = 0; x <= kColumns / 2; ++x) on[x] = on[kColumns - 1 - x] = rng.Chance(density);
    } else if (pick < 90) {  // one run of neighbours
        const int length =
            std::clamp(static_cast<int>(std::lround(density * kColumns)) + rng.Range(-1, 1), 2, 6);
        const int start = rng.Range(0, kColumns - length);
        for (int x = start; x < start + length; ++x) on[x] = true;
    } else {  // a few single blocks with room around them
        for (int x = rng.Range(0, 2); x < kColumns; x += rng.Range(2, 4)) on[x] = true;
    }
    // Every row brings something, and every row leaves a way through.
    if (std::none_of(on.begin(), on.end(), [](bool b) { return b; }))
        on[rng.Range(0, kColumns - 1)] = true;
    if (std::all_of(on.begin(), on.end(), [](bool b) { return b; }))
        on[rng.Range(0, kColumns - 1)] = false;
    return on;
}

// The highest hit points that still pick a block colour.
constexpr int kMaxBandedHp = 115;

LevelGenerator::Level MakeLevel(int n, int levelCount, int32_t ballCount, SeededRandom& rng) {
    const double t = levelCount > 1 ? static_cast<double>(n - 1) / (levelCount - 1) : 0.0;
    const int balls = LevelGenerator::BallsPlayed(ballCount);
    const int rowCount = std::min(40, 10 + (n * 5) / 12 + rng.Range(0, 2));
    // Hit points are measured in balls: a volley of B balls strikes many times more than B
    // blocks, so a row of blocks near B points is cleared in a volley or two.
    const double strength = 0.28 + 0.22 * t;
    const double density = 0.30 + 0.15 * t;
    const double laserChance = n >= 3 ? 0.12 + 0.12 * t : 0.0;
    const double explosiveChance = n >= 6 ? 0.10 + 0.12 * t : 0.0;
    const double toughChance = n >= 10 ? 0.04 + 0.08 * t : 0.0;

    LevelGenerator::Level level{{}, ballCount};
    for (int r = 0; r < rowCount; ++r) {
        const double along = rowCount > 1 ? static_cast<double>(r) / (rowCount - 1) : 0.0;
        // Later rows of a level are a little harder; the first two rows, which reach the
        // bottom soonest, are a gentle start.
        double base = balls * strength * (0.85 + 0.30 * along);
        double rowDensity = std::clamp(density + (rng.Unit() - 0.5) * 0.2, 0.15, 0.8);
        if (r < 2) base *= 0.6, rowDensity *= 0.7;
        const auto on = Shape(rng, rowDensity);
        Row row{};
        for (int x = 0; x < kColumns; ++x) {
            if (!on[x]) continue;
            double hp = base * (0.6 + 0.8 * rng.Unit());
            if (rng.Chance(toughChance)) hp *= 1.8;
            // Above the top colour band a block keeps whatever tint its pooled object had.
            row[x] = {kNormal, std::clamp(static_cast<int>(std::lround(hp)), 1, kMaxBandedHp)};
        }
        if (rng.Chance(explosiveChance)) {
            std::vector<int> blocks;
            for (int x = 0; x < kColumns; ++x)
                if (row[x].kind == kNormal) blocks.push_back(x);
            const int x =
                blocks[static_cast<size_t>(rng.Range(0, static_cast<int>(blocks.size()) - 1))];
            const int pattern = rng.Range(0, 9);
            row[x].kind = pattern < 2   ? kExplosiveCross
                          : pattern < 6 ? kExplosiveRow
                                        : kExplosiveColumn;
        }
        if (rng.Chance(laserChance)) {
            std::vector<int> free;
            for (int x = 0; x < kColumns; ++x)
                if (row[x].kind == kEmpty) free.push_back(x);
            if (!free.empty()) {
                const int x =
                    free[static_cast<size_t>(rng.Range(0, static_cast<int>(free.size()) - 1))];
                const int pattern = rng.Range(0, 9);
                row[x] = {pattern < 2 ? kLaserCross : pattern < 6 ? kLaserRow : kLaserColumn, 0};
            }
        }
        JaggedRow jagged;
        for (const Cell& c : row) jagged.push_back({c.kind, c.hp});
        level.rows.SingleLevelList.push_back(std::move(jagged));
    }
    return level;
}

}  // namespace

int32_t LevelGenerator::BallsPlayed(int32_t n) {
    if (n < 15) return n;
    if (n < 25) return n - 2;
    if (n < 45) return n - 4;
    if (n < 65) return n - 6;
    if (n < 85) return n - 8;
    if (n < 105) return n - 10;
    return n - 13;
}

std::vector<LevelGenerator::Level> LevelGenerator::Generate(uint64_t seed, int levelCount) {
    std::vector<Level> levels;
    int32_t balls = 15;
    for (int n = 1; n <= levelCount; ++n) {
        // Each level draws from its own stream, so changing one level's recipe leaves the
        // others as they were.
        SeededRandom rng(seed * 1000003u + static_cast<uint64_t>(n));
        if (n > 1) balls = std::max(balls, 15 + (n - 1) * 8 / 5 + rng.Range(-1, 1));
        levels.push_back(MakeLevel(n, levelCount, balls, rng));
    }
    return levels;
}
