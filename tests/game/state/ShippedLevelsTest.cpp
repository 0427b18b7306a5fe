#include <regex>

#include "tests/game/state/StateTest.h"

namespace {

// The level set that ships in assets/Levels loads completely: a ball count for every level
// file and a level file for every ball count, every level parses into rows of 9 columns of
// {kind, hit points}, and every level is playable (something to break, balls enough and not
// more than the pool holds).
class ShippedLevelsTest : public StateTest {};

TEST_F(ShippedLevelsTest, EveryLevelLoads) {
    engine::Folders::SetAssets(NV_ASSETS_DIR);
    Informations::LevelBallCount = std::make_shared<BallCounts>();
    ASSERT_TRUE(SaveManager::LoadGameXML_Levels_BallCount());
    const auto& counts = *Informations::LevelBallCount;
    const size_t levels = counts.size();
    EXPECT_GE(levels, 60u);

    size_t files = 0;
    const std::regex levelFile("GameData_Levels_([0-9]+)\\.xml");
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(NV_ASSETS_DIR) + "/Levels")) {
        std::smatch m;
        const std::string name = e.path().filename().string();
        if (!std::regex_match(name, m, levelFile)) continue;
        ++files;
        const unsigned long n = std::stoul(m[1]);
        EXPECT_TRUE(n >= 1 && n <= levels) << name << " has no ball count";
        EXPECT_EQ(m[1].str(), std::to_string(n)) << name << ": no leading zeros";
    }
    EXPECT_EQ(files, levels);

    for (size_t n = 1; n <= levels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_TRUE(SaveManager::LoadLevelXML(static_cast<int32_t>(n)));
        const LevelQueue& rows = *Informations::LoadedLevel;
        EXPECT_GE(rows.size(), 10u);
        int blocks = 0;
        for (const LevelRow& row : rows)
            for (const auto& cell : row) {
                EXPECT_TRUE(cell[0] >= 0 && cell[0] <= 7) << "kind " << cell[0];
                const bool hasPoints = cell[0] == 1 || cell[0] >= 5;
                if (hasPoints) {
                    EXPECT_GE(cell[1], 1);
                }
                blocks += hasPoints;
            }
        EXPECT_GT(blocks, 0);
        // The play scene lowers the count (by at most 13) and needs count - 1 pooled balls.
        EXPECT_GE(counts[n - 1], 15);
        EXPECT_LE(counts[n - 1], 200);
        if (n > 1) {
            EXPECT_GE(counts[n - 1], counts[n - 2]);
        }
    }
}

}  // namespace
