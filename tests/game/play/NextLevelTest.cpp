#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/play/LevelStarter.h"
#include "game/state/SaveManager.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
// Level files of the fixtures: 1 one weak block, 2 two blocks and a laser (20 balls),
// 3 a row of 8 columns, 4 missing.
class LevelFilesTest : public PlaySceneTest {
  protected:
    // Runs fn with the fixtures' level files in place of the game's (pictures and sounds
    // stay the game's).
    template <class Fn>
    auto FromFixtures(Fn fn) {
        std::string assets = engine::Folders::Assets();
        engine::Folders::SetAssets(std::string(NV_TEST_FIXTURES) + "/play");
        auto result = fn();
        engine::Folders::SetAssets(assets);
        return result;
    }
    std::string Prepare(int level) {
        return FromFixtures([&] { return game::LevelStarter::PrepareLevel(level); });
    }
    void NextLevel() {
        FromFixtures([&] {
            manager->LoadNextLevel();
            return 0;
        });
    }
    void SetUp() override {
        PlaySceneTest::SetUp();
        Informations::LevelBallCount = std::make_shared<BallCounts>();
        ASSERT_TRUE(FromFixtures([] { return SaveManager::LoadGameXML_Levels_BallCount(); }));
    }
    void Reopened() {
        eng->RunFrame();  // the scene change happens at the end of the frame
        eng->RunFrame();
        manager =
            engine::GameObject::Find("PlaySceneManager")->GetComponent<game::PlaySceneManager>();
        board = manager->blockManager;
        pools = manager->objectPooler;
    }
};
}  // namespace

TEST_F(LevelFilesTest, TheNextLevelControlMovesOnAndAReplayPlaysTheLevelWon) {
    ASSERT_EQ(Prepare(1), "");
    eng->StartScene("PlayScene");
    Reopened();
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(manager->LevelWon());
    EXPECT_EQ(Informations::LatestLevel, 2);

    manager->ReplayLevel();
    Reopened();
    EXPECT_EQ(manager->PlayedLevel(), 1);
    EXPECT_EQ(manager->BallSpawnAmount, 5);
    EXPECT_EQ(Hp(4, 4), 1);
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(manager->LevelWon());
    EXPECT_EQ(Informations::LatestLevel, 2);  // the replay unlocked nothing unplayed

    NextLevel();
    Reopened();
    EXPECT_EQ(manager->PlayedLevel(), 2);
    EXPECT_EQ(Informations::CurrentLevelInt, 2);
    EXPECT_EQ(manager->BallSpawnAmount, 18);
    EXPECT_EQ(Hp(0, 4), 7);
    ASSERT_NE(At(1, 5), nullptr);
    EXPECT_EQ(At(1, 5)->BlockType, 2);
}

TEST_F(LevelFilesTest, ALevelThatCannotBeReadIsNotOpened) {
    engine::LogCapture log;
    EXPECT_NE(Prepare(3).find("8 columns"), std::string::npos);
    EXPECT_NE(Prepare(4), "");
    EXPECT_NE(Prepare(5).find("no level 5"), std::string::npos);

    // From the success panel of level 2, a broken level 3 keeps the player where they are.
    ASSERT_EQ(Prepare(2), "");
    eng->StartScene("PlayScene");
    Reopened();
    At(0, 4)->TakeDamage(7);
    At(8, 4)->TakeDamage(7);
    manager->StartNextRound();
    ASSERT_TRUE(manager->LevelWon());
    NextLevel();
    Reopened();
    EXPECT_EQ(manager->PlayedLevel(), 2);
    EXPECT_TRUE(manager->LevelWon());
    EXPECT_TRUE(log.Contains("Level 3 cannot be played", engine::LogLevel::Error));
    // The level won is still whole for a replay.
    manager->ReplayLevel();
    Reopened();
    EXPECT_EQ(Hp(0, 4), 7);
}

// The daily quest counts the wins of the date they are made on: a win after midnight, with
// no menu in between, starts the new day's count instead of adding to yesterday's.
TEST_F(LevelFilesTest, AWinAfterMidnightCountsForTheNewDay) {
    auto at = [](int day, int hour, int minute) {
        return engine::DateTime::FromParts(2026, 6, day, hour, minute, 0,
                                           engine::DateTime::Kind::Local);
    };
    engine::DateTime now = at(1, 23, 58);
    engine::Clock::SetOverride([&] { return now; });
    Informations::QuestLastQuestGivenDate = at(1, 8, 0);
    Informations::QuestDailyCurrentAmount = 4;
    Informations::QuestDailyCompleted = false;

    ASSERT_EQ(Prepare(1), "");
    eng->StartScene("PlayScene");
    Reopened();
    now = at(2, 0, 1);
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(manager->LevelWon());
    EXPECT_EQ(Informations::QuestDailyCurrentAmount, 1);
    EXPECT_EQ(Informations::QuestLastQuestGivenDate, now);

    // A second win the same new day adds to it.
    manager->ReplayLevel();
    Reopened();
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(Informations::QuestDailyCurrentAmount, 2);
    engine::Clock::SetOverride({});
}
