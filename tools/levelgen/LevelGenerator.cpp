#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/levelgen/SeededRandom.h"

namespace {

constexpr int kColumns = 9;
constexpr int kEmpty = 0, kNormal = 1;
constexpr int kLaserCross = 2, kLaserRow = 3, kLaserColumn = 4;
constexpr int kExplosiveCross = 5, kExplosiveRow = 6, kExplosiveColumn = 7;
// The highest hit points that still pick a block colour.
constexpr int kMaxBandedHp = 115;
constexpr size_t kMinRows = 10;
constexpr int kMaxRows = 26;

struct Cell {
    int kind = kEmpty;
    double weight = 0;  // the cell's share of the row's strength; 0 for empty cells and lasers
};
using Row = std::array<Cell, kColumns>;
using Rows = std::vector<Row>;

void Put(Row& row, int x, double weight = 1) {
    if (x >= 0 && x < kColumns) row[x] = {kNormal, weight};
}

// ---- patterns: each appends a few rows ----

void Scatter(Rows& out, SeededRandom& rng, int count, double density) {
    for (int r = 0; r < count; ++r) {
        Row row{};
        const bool mirrored = rng.Chance(0.4);
        for (int x = 0; x <= (mirrored ? kColumns / 2 : kColumns - 1); ++x)
            if (rng.Chance(density)) {
                Put(row, x);
                if (mirrored) Put(row, kColumns - 1 - x);
            }
        out.push_back(row);
    }
}

// Full rows with one or two gaps, an empty row between them.
void Lines(Rows& out, SeededRandom& rng, int count) {
    for (int r = 0; r < count; ++r) {
        Row row{};
        for (int x = 0; x < kColumns; ++x) Put(row, x, 0.8);
        const int gaps = rng.Range(1, 2);
        for (int g = 0; g < gaps; ++g) row[rng.Range(0, kColumns - 1)] = {};
        out.push_back(row);
        if (r + 1 < count) out.push_back(Row{});
    }
}

// Full rows but for a gap that moves one column a row: a channel through the blocks.
void Channel(Rows& out, SeededRandom& rng, int count) {
    int gap = rng.Range(0, kColumns - 1);
    const int width = rng.Range(1, 2);
    int step = rng.Chance(0.5) ? 1 : -1;
    for (int r = 0; r < count; ++r) {
        Row row{};
        for (int x = 0; x < kColumns; ++x)
            if (x < gap || x >= gap + width) Put(row, x, 0.7);
        out.push_back(row);
        if (gap + step < 0 || gap + step + width > kColumns) step = -step;
        gap += step;
    }
}

// A triangle, point up or down, strongest at its middle.
void Pyramid(Rows& out, SeededRandom& rng) {
    const int height = rng.Range(3, 5);
    const bool pointUp = rng.Chance(0.6);
    const int centre = rng.Range(3, 5);
    for (int r = 0; r < height; ++r) {
        const int half = pointUp ? height - 1 - r : r;
        Row row{};
        for (int x = centre - half; x <= centre + half; ++x)
            Put(row, x, 1.3 - 0.15 * std::abs(x - centre));
        out.push_back(row);
    }
}

// A stripe two or three blocks wide that crosses the board on the slant.
void Diagonal(Rows& out, SeededRandom& rng, int count) {
    const int width = rng.Range(2, 3);
    const bool rising = rng.Chance(0.5);
    int x0 = rising ? 0 : kColumns - width;
    for (int r = 0; r < count; ++r) {
        Row row{};
        for (int x = x0; x < x0 + width; ++x) Put(row, x, 1.1);
        out.push_back(row);
        x0 += rising ? 1 : -1;
        if (x0 < 0 || x0 + width > kColumns) x0 = rising ? 0 : kColumns - width;
    }
}

// Tall columns of strong blocks with lanes between them.
void Walls(Rows& out, SeededRandom& rng, int count) {
    static const std::array<std::array<int, 3>, 3> kLayouts{{{0, 4, 8}, {1, 4, 7}, {2, 6, -1}}};
    const auto& columns = kLayouts[static_cast<size_t>(rng.Range(0, 2))];
    for (int r = 0; r < count; ++r) {
        Row row{};
        for (int x : columns) Put(row, x, 1.5);
        out.push_back(row);
    }
}

void Checker(Rows& out, SeededRandom& rng, int count) {
    const int phase = rng.Range(0, 1);
    for (int r = 0; r < count; ++r) {
        Row row{};
        for (int x = 0; x < kColumns; ++x)
            if ((x + r + phase) % 2 == 0) Put(row, x, 0.9);
        out.push_back(row);
    }
}

// A hollow box with an explosive in it (a plain strong block before explosives appear).
void Box(Rows& out, SeededRandom& rng, bool explosives) {
    const int left = rng.Range(0, 3), width = rng.Range(4, 5);
    const int right = std::min(kColumns - 1, left + width - 1);
    Row edge{};
    for (int x = left; x <= right; ++x) Put(edge, x, 1.1);
    Row side{};
    Put(side, left, 1.1);
    Put(side, right, 1.1);
    Row middle = side;
    const int centre = (left + right) / 2;
    if (explosives)
        middle[centre] = {kExplosiveCross + rng.Range(0, 2), 0.8};
    else
        Put(middle, centre, 1.6);
    out.push_back(edge);
    out.push_back(side);
    out.push_back(middle);
    out.push_back(side);
    out.push_back(edge);
}

bool HasBlock(const Row& row) {
    return std::any_of(row.begin(), row.end(), [](const Cell& c) { return c.kind != kEmpty; });
}

}  // namespace

double LevelGenerator::Difficulty(int n, int levelCount) {
    const double t = levelCount > 1 ? static_cast<double>(n - 1) / (levelCount - 1) : 0.0;
    // Within each ten: two breathers after the hard tenth level, then a steady climb.
    static constexpr double kStep[10] = {0.78, 0.84, 0.92, 0.96, 1.00,
                                         1.03, 1.06, 1.09, 1.12, 1.40};
    const double step = kStep[(n - 1) % 10];
    return (0.15 + 0.85 * std::sqrt(t)) * step;
}

int32_t LevelGenerator::BallCount(int n, int levelCount) {
    const double t = levelCount > 1 ? static_cast<double>(n - 1) / (levelCount - 1) : 0.0;
    return static_cast<int32_t>(std::lround(15 + 95 * t));
}

int32_t LevelGenerator::BallsPlayed(int32_t n) {
    if (n < 15) return n;
    if (n < 25) return n - 2;
    if (n < 45) return n - 4;
    if (n < 65) return n - 6;
    if (n < 85) return n - 8;
    if (n < 105) return n - 10;
    return n - 13;
}

LevelGenerator::Level LevelGenerator::MakeLevel(uint64_t seed, int n, int levelCount, int variant) {
    // Each level (and each of its variants) draws from its own stream, so changing one
    // level leaves the others as they were.
    SeededRandom rng(seed * 1000003u + static_cast<uint64_t>(n) +
                     static_cast<uint64_t>(variant) * 0x9e3779b97f4a7c15ull);
    const double d = Difficulty(n, levelCount) * std::pow(0.93, variant);
    const int32_t ballCount = BallCount(n, levelCount);
    const int balls = BallsPlayed(ballCount);
    const bool lasers = n >= 2, explosives = n >= 5;
    const double t = levelCount > 1 ? static_cast<double>(n - 1) / (levelCount - 1) : 0.0;

    const int wanted =
        std::min(kMaxRows, 10 + static_cast<int>(std::lround(11 * t * d)) + rng.Range(0, 2));
    Rows rows;
    // The first rows, which reach the bottom soonest, are a gentle scatter.
    Scatter(rows, rng, 2, 0.3);
    while (static_cast<int>(rows.size()) < wanted) {
        const int left = wanted - static_cast<int>(rows.size());
        const int count = std::clamp(rng.Range(2, 5), 1, left);
        const int pick = rng.Range(0, n < 4 ? 3 : 9);
        switch (pick) {
            case 0:
            case 1:
                Scatter(rows, rng, count, 0.3 + 0.2 * std::min(1.0, d));
                break;
            case 2:
                Lines(rows, rng, std::max(1, count / 2 + 1));
                break;
            case 3:
                Diagonal(rows, rng, count + 1);
                break;
            case 4:
                Channel(rows, rng, count);
                break;
            case 5:
                Pyramid(rows, rng);
                break;
            case 6:
                Walls(rows, rng, count);
                break;
            case 7:
                Checker(rows, rng, count);
                break;
            case 8:
                Box(rows, rng, explosives);
                break;
            default:
                Scatter(rows, rng, count, 0.45);
                break;
        }
        // Sometimes a breath between patterns.
        if (rng.Chance(0.2)) rows.push_back(Row{});
    }
    if (static_cast<int>(rows.size()) > kMaxRows) rows.resize(kMaxRows);
    // A level that ends on empty rows would be won before they enter: drop them.
    while (rows.size() > 1 && !HasBlock(rows.back())) rows.pop_back();
    // Every level is at least a first screen of rows and one more.
    while (rows.size() < kMinRows) {
        Scatter(rows, rng, 1, 0.35);
        if (!HasBlock(rows.back())) Put(rows.back(), rng.Range(0, kColumns - 1));
    }

    // Hit points are measured in balls: a volley of B balls strikes many times more than B
    // blocks, so a block near B points takes a volley or two.
    const double strength = 0.35 + 0.75 * d;
    const double laserChance = lasers ? 0.10 + 0.10 * std::min(1.0, d) : 0.0;
    const double explosiveChance = explosives ? 0.08 + 0.10 * std::min(1.0, d) : 0.0;
    LevelGenerator::Level level{{}, ballCount};
    int blocks = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        Row& row = rows[r];
        const double along = rows.size() > 1 ? static_cast<double>(r) / (rows.size() - 1) : 0.0;
        double base = balls * strength * (0.8 + 0.4 * along);
        if (r < 2) base *= 0.5;
        if (explosives && HasBlock(row) && rng.Chance(explosiveChance)) {
            std::vector<int> normal;
            for (int x = 0; x < kColumns; ++x)
                if (row[x].kind == kNormal) normal.push_back(x);
            if (!normal.empty()) {
                const int x = normal[static_cast<size_t>(rng.Range(0, int(normal.size()) - 1))];
                const int pattern = rng.Range(0, 9);
                row[x].kind = pattern < 2   ? kExplosiveCross
                              : pattern < 6 ? kExplosiveRow
                                            : kExplosiveColumn;
            }
        }
        JaggedRow jagged;
        for (int x = 0; x < kColumns; ++x) {
            const Cell& c = row[x];
            int hp = 0;
            if (c.kind == kNormal || c.kind >= kExplosiveCross) {
                const double value = base * c.weight * (0.7 + 0.6 * rng.Unit());
                hp = std::clamp(static_cast<int>(std::lround(value)), 1, kMaxBandedHp);
                ++blocks;
            }
            jagged.push_back({c.kind, hp});
        }
        // A laser in a free cell now and then.
        if (lasers && rng.Chance(laserChance)) {
            std::vector<int> free;
            for (int x = 0; x < kColumns; ++x)
                if (jagged[static_cast<size_t>(x)][0] == kEmpty) free.push_back(x);
            if (!free.empty()) {
                const int x = free[static_cast<size_t>(rng.Range(0, int(free.size()) - 1))];
                const int pattern = rng.Range(0, 9);
                jagged[static_cast<size_t>(x)] = {pattern < 2   ? kLaserCross
                                                  : pattern < 6 ? kLaserRow
                                                                : kLaserColumn,
                                                  0};
            }
        }
        level.rows.SingleLevelList.push_back(std::move(jagged));
    }
    // Every level has something to destroy.
    if (blocks == 0) level.rows.SingleLevelList.front()[4] = {kNormal, std::max(1, balls / 3)};
    return level;
}

std::vector<LevelGenerator::Level> LevelGenerator::Generate(uint64_t seed, int levelCount,
                                                            const Variants& variants) {
    std::vector<Level> levels;
    for (int n = 1; n <= levelCount; ++n) {
        auto v = variants.find(n);
        levels.push_back(MakeLevel(seed, n, levelCount, v == variants.end() ? 0 : v->second));
    }
    return levels;
}
