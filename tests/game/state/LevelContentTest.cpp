#include "engine/core/Log.h"
#include "game/play/LevelStarter.h"
#include "tests/game/state/StateTest.h"

namespace {

// Level files of the test's own in an assets folder of its own.
class LevelContentTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        engine::Folders::SetAssets(dir_.string() + "/assets");
    }
    void PutFile(const std::string& name, const std::string& content) {
        WriteFile(dir_ / "assets/Levels" / (name + ".xml"), content);
    }
    // A level of these rows, each given as 9 {kind, hit points} cells.
    void PutLevel(int n, const std::vector<std::vector<std::pair<int, int>>>& rows) {
        std::string xml = "<SaveData_Level><SingleLevelList>";
        for (const auto& row : rows) {
            xml += "<ArrayOfArrayOfInt>";
            for (int x = 0; x < 9; ++x) {
                auto [kind, hp] = x < static_cast<int>(row.size()) ? row[x] : std::pair{0, 0};
                xml += "<ArrayOfInt><int>" + std::to_string(kind) + "</int><int>" +
                       std::to_string(hp) + "</int></ArrayOfInt>";
            }
            xml += "</ArrayOfArrayOfInt>";
        }
        PutFile("GameData_Levels_" + std::to_string(n),
                xml + "</SingleLevelList></SaveData_Level>");
    }
    void PutBallCounts(const std::vector<int>& counts) {
        std::string xml = "<SaveData_BallCount><LevelBallCount>";
        for (int c : counts) xml += "<int>" + std::to_string(c) + "</int>";
        PutFile("GameData_Levels_BallCount", xml + "</LevelBallCount></SaveData_BallCount>");
    }
};

}  // namespace

// Content that would be "won" before it is played, or that holds a kind no one knows, is
// refused with the level, the row, the column and the code; nothing of it is left loaded.
TEST_F(LevelContentTest, LevelsWithNothingToPlayOrUnknownKindsAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<int, int>>> rows;
        const char* expected;
    } cases[] = {
        {"every block with negative hit points",
         {{{1, -5}, {1, -1}}, {{5, -2}, {1, 0}}},
         "Level 2 (Levels/GameData_Levels_2) is refused: nothing to destroy"},
        {"an unknown kind code",
         {{{1, 5}}, {{}, {}, {}, {}, {99, 3}}},
         "Level 2 (Levels/GameData_Levels_2) is refused: row 2, column 5: unknown kind code 99"},
        {"a negative kind code", {{{1, 5}, {-1, 3}}}, "row 1, column 2: unknown kind code -1"},
        {"no rows at all", {}, "nothing to destroy"},
        {"only lasers", {{{2, 5}, {3, 5}}, {{4, 0}}}, "nothing to destroy"},
        {"only empty cells with hit points", {{{0, 9}, {0, 4}}}, "nothing to destroy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutLevel(2, c.rows);
        engine::LogCapture log;
        auto r = SaveManager::LoadLevelXML(2);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        EXPECT_TRUE(log.Contains(c.expected, engine::LogLevel::Error));
        EXPECT_TRUE(Informations::LoadedLevel->empty());
    }
}

// What the rules give a meaning keeps it: cells at 0 or fewer hit points stay empty beside
// the blocks of a playable level, and an explosive alone is something to destroy.
TEST_F(LevelContentTest, CellsWithoutHitPointsBesideRealBlocksStillPlay) {
    for (const auto& rows : std::vector<std::vector<std::vector<std::pair<int, int>>>>{
             {{{1, -5}, {2, 0}, {1, 3}}},
             {{{7, 1}}},
             {{{0, 0}}, {{3, 9}, {6, 2}}},
         }) {
        PutLevel(1, rows);
        auto r = SaveManager::LoadLevelXML(1);
        EXPECT_TRUE(r) << r.error;
        EXPECT_EQ(Informations::LoadedLevel->size(), rows.size());
    }
}

// A ball count below 1 spoils only its own level: the file reads, that level refuses to
// open with an error that names it, and the others play.
TEST_F(LevelContentTest, ABallCountBelowOneRefusesOnlyItsLevel) {
    PutBallCounts({4, 0, -3, 6});
    for (int n = 1; n <= 4; ++n) PutLevel(n, {{{1, 2}}});
    Informations::LevelBallCount = std::make_shared<BallCounts>();
    ASSERT_TRUE(SaveManager::LoadGameXML_Levels_BallCount());
    EXPECT_EQ(*Informations::LevelBallCount, (BallCounts{4, 0, -3, 6}));

    EXPECT_EQ(game::LevelStarter::PrepareLevel(1), "");
    EXPECT_EQ(Informations::CurrentLevelInt, 1);
    EXPECT_EQ(game::LevelStarter::PrepareLevel(2),
              "level 2 cannot be played: its ball count is 0, and a level needs at least one "
              "ball");
    EXPECT_NE(game::LevelStarter::PrepareLevel(3).find("level 3 cannot be played"),
              std::string::npos);
    EXPECT_EQ(Informations::CurrentLevelInt, 1);
    EXPECT_EQ(game::LevelStarter::PrepareLevel(4), "");
    EXPECT_EQ(Informations::CurrentLevelInt, 4);
}
