#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/ui/Text.h"
#include "game/state/SaveManager.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// One weak block straight above the launch point: one volley wins.
std::vector<LevelRow> OneWeakBlock() {
    return {Row({{}, {}, {}, {}, {1, 1}})};
}

class LevelResultTest : public PlaySceneTest {
  protected:
    void Win() {
        AimAndRelease(90);
        ASSERT_TRUE(RunUntilReady());
        ASSERT_TRUE(manager->LevelWon());
    }
};
}  // namespace

// At the top of their range gold and the daily count stay there; they never wrap negative.
TEST_F(LevelResultTest, AWinAtTheLargestGoldKeepsTheLargestGold) {
    Informations::TotalGold = kMax;
    Informations::QuestDailyCurrentAmount = kMax;
    Informations::QuestLastQuestGivenDate = engine::Clock::Now();
    Open(OneWeakBlock(), 1);
    Win();
    EXPECT_EQ(Informations::TotalGold, kMax);
    EXPECT_EQ(Informations::QuestDailyCurrentAmount, kMax);
    EXPECT_EQ(Informations::LatestLevel, 2);

    Informations::ResetToProcessStart();
    ASSERT_EQ(SaveManager::LoadGame().status, LoadGameResult::Status::Loaded);
    EXPECT_EQ(Informations::TotalGold, kMax);
}

// Gold below zero, as an old file may hold, is shown as it is and no purchase lowers it.
TEST_F(LevelResultTest, NegativeGoldIsShownAndNoPurchaseLowersIt) {
    Informations::TotalGold = -50;
    Open({Row({{}, {}, {}, {}, {1, 400}})}, 1);
    EXPECT_EQ(manager->GoldText->text(), "-50");
    manager->PowerUpBought();
    EXPECT_EQ(Informations::TotalGold, -50);
}

// A level above those unlocked (opened from the command line) plays as usual, but its end
// changes nothing and saves nothing; the end panel and the log say so.
TEST_F(LevelResultTest, ALevelAboveTheUnlockedOnesIsAPracticeRun) {
    std::filesystem::remove(SaveManager::SaveFilePath());
    Informations::LatestLevel = 2;
    Informations::TotalGold = 10;
    engine::LogCapture log;
    Open(OneWeakBlock(), 1, 40, 30);
    EXPECT_TRUE(manager->PracticeRun());
    EXPECT_TRUE(log.Contains("practice run", engine::LogLevel::Info));
    Win();
    EXPECT_EQ(Informations::LatestLevel, 2);
    EXPECT_EQ(Informations::TotalGold, 10);
    EXPECT_EQ(Informations::QuestDailyCurrentAmount, 0);
    EXPECT_FALSE(engine::FileExists(SaveManager::SaveFilePath()));
    EXPECT_EQ(manager->LevelText_Success->text(), "Level 30 - practice, not saved");
    EXPECT_TRUE(log.Contains("Level 30 won in a practice run", engine::LogLevel::Info));
}

TEST_F(LevelResultTest, TheHighestUnlockedLevelSavesItsResultAsBefore) {
    std::filesystem::remove(SaveManager::SaveFilePath());
    Informations::LatestLevel = 2;
    Open(OneWeakBlock(), 1, 40, 2);
    EXPECT_FALSE(manager->PracticeRun());
    Win();
    EXPECT_EQ(Informations::LatestLevel, 3);
    EXPECT_EQ(manager->LevelText_Success->text(), "Level 2");
    EXPECT_TRUE(engine::FileExists(SaveManager::SaveFilePath()));
}
