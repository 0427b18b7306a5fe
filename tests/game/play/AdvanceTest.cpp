#include "engine/physics/Collider2D.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
int VisualDamage(game::PlaySceneManager* m) {
    return m->VisualBall->GetComponent<game::Ball>()->ball_CurrentDamage;
}
// Extra damage the pending power gives to the visual ball and the n - 1 pooled balls.
int PendingPoints(game::PlaySceneManager* m) {
    return (VisualDamage(m) - 1) + m->pup_Base * (m->BallSpawnAmount - 1) + m->pup_Remaining;
}
}  // namespace

TEST_F(PlaySceneTest, ExtraAdvancesBringTheBoardDownAndPowerUpTheNextVolley) {
    // A single block in the top row: the board advances until it stands in row 5.
    std::vector<LevelRow> rows(8, EmptyRow());
    rows.push_back(Row({{}, {1, 30}}));
    rows.push_back(Row({{}, {}, {1, 30}}));
    Open(rows, 10);
    ASSERT_EQ(manager->BallSpawnAmount, 10);
    manager->StartNextRound();
    EXPECT_EQ(Hp(1, 5), 30);
    // Seven advances in one call; advances 1..6 grant 2, 4, ... 12 points.
    EXPECT_EQ(PendingPoints(manager), 42);
    EXPECT_EQ(manager->pup_Base, 4);
    EXPECT_EQ(VisualDamage(manager), 6);
    EXPECT_EQ(board->RowsWaiting(), 0u);
    EXPECT_EQ(Hp(2, 6), 30);
}

TEST_F(PlaySceneTest, PowerUpPointsAreNeverLost) {
    struct Case {
        std::vector<int> amounts;
        int visual, first, rest;  // damage of the visual ball, the first pooled, the others
    } cases[] = {
        {{10}, 2, 2, 2},
        {{25}, 4, 4, 3},  // the first four pooled balls 4, the other five 3
        {{2}, 2, 2, 1},
        {{2, 10}, 3, 3, 2},  // 12 points: the visual ball and the first pooled ball 3
        {{10, 10}, 3, 3, 3},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Open({Row({{1, 999}})}, 10);
        for (int a : c.amounts) manager->PowerUpTheBalls(a);
        int total = 0;
        for (int a : c.amounts) total += a;
        EXPECT_EQ(PendingPoints(manager), total);
        EXPECT_EQ(VisualDamage(manager), c.visual);
        int first = 1 + manager->pup_Base + (manager->pup_Remaining >= 1 ? 1 : 0);
        EXPECT_EQ(first, c.first);
        int last = 1 + manager->pup_Base + (manager->pup_Remaining >= 9 ? 1 : 0);
        EXPECT_EQ(last, c.rest);
    }
}

TEST_F(PlaySceneTest, WinningKeepsTheLevelUntilTheNextLevelIsChosen) {
    Informations::TotalGold = 100;
    Informations::LatestLevel = 1;
    // One weak block right above the launch point.
    std::vector<LevelRow> rows{Row({{}, {}, {}, {}, {1, 1}})};
    Open(rows, 5);
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(manager->LevelEnded());
    EXPECT_TRUE(manager->LevelWon());
    EXPECT_EQ(Informations::TotalGold, 110);
    EXPECT_EQ(Informations::LatestLevel, 2);
    EXPECT_EQ(Informations::QuestDailyCurrentAmount, 1);
    EXPECT_EQ(Informations::CurrentLevelInt, 1);  // a replay from here plays level 1
    EXPECT_TRUE(manager->UIOpen);

    // Closing the pause menu or the video pop-up leaves the success panel in charge.
    manager->PauseMenu_Open();
    manager->PauseMenu_Continue();
    EXPECT_TRUE(manager->UIOpen);
    manager->AdPopUp_OpenClose(true);
    manager->AdPopUp_OpenClose(false);
    EXPECT_TRUE(manager->UIOpen);
    manager->PowerUpBought();
    EXPECT_EQ(Informations::TotalGold, 110);
    RunGameSeconds(1);
    // A press on the panel's text (its buttons would leave the scene) launches nothing.
    const engine::Vec2 onPanel = ScreenAt(90, 16);
    Press(onPanel);
    Press(onPanel);
    Release(onPanel);
    EXPECT_TRUE(manager->CanLaunch);
    EXPECT_EQ(manager->CurrentlyMovingBallCount, 0);
}

TEST_F(PlaySceneTest, WinningALevelAgainPaysNothingAndTheLastLevelStays) {
    Informations::TotalGold = 0;
    Informations::LatestLevel = 3;
    Open({Row({{}, {}, {}, {}, {1, 1}})}, 5, /*levels=*/3, /*level=*/3);
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(manager->LevelWon());
    EXPECT_EQ(Informations::TotalGold, 0);
    EXPECT_EQ(Informations::LatestLevel, 3);
    EXPECT_EQ(Informations::QuestDailyCurrentAmount, 1);
}

TEST_F(PlaySceneTest, LosingAndKeepingPlayingForGold) {
    // A block reaches row 0 after four advances.
    Open({Row({{1, 900}, {}, {}, {}, {}, {}, {}, {}, {1, 900}}), Row({{2, 0}}), Row({{}, {1, 900}}),
          Row({{}, {}, {1, 900}})},
         10);
    for (int i = 0; i < 4; ++i) manager->StartNextRound();
    ASSERT_TRUE(manager->LevelEnded());
    EXPECT_FALSE(manager->LevelWon());
    EXPECT_TRUE(manager->UIOpen);

    Informations::TotalGold = 99;
    manager->KeepPlaying_Check();
    EXPECT_TRUE(manager->LevelEnded());
    EXPECT_EQ(Informations::TotalGold, 99);

    Informations::TotalGold = 100;
    engine::Vec2 launch = manager->LaunchPos;
    manager->KeepPlaying_Check();
    EXPECT_FALSE(manager->LevelEnded());
    EXPECT_EQ(Informations::TotalGold, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(At(x, y), nullptr) << x << "," << y;
    RunGameSeconds(0.55);
    EXPECT_TRUE(manager->CanLaunch);
    EXPECT_FALSE(manager->UIOpen);
    EXPECT_EQ(manager->LaunchPos, launch);
    // The board had blocks above: the level goes on and can be lost again.
    EXPECT_FALSE(manager->LevelEnded());
    manager->StartNextRound();
    manager->StartNextRound();
    manager->StartNextRound();
    EXPECT_TRUE(manager->LevelEnded());
}

TEST_F(PlaySceneTest, AnEmptyBoardIsWonAtTheNextAdvanceUnlessTheEnteringRowHoldsABlock) {
    std::vector<LevelRow> rows(9, EmptyRow());
    rows[0] = Row({{2, 0}});  // only a laser on the board
    rows.push_back(Row({{1, 5}}));
    Open(rows, 10);
    manager->StartNextRound();
    EXPECT_FALSE(manager->LevelEnded());
    EXPECT_EQ(Hp(0, 12), 5);  // the laser counts as an object: no extra advance
    At(0, 12)->TakeDamage(5);
    manager->StartNextRound();
    EXPECT_TRUE(manager->LevelWon());
}

TEST_F(PlaySceneTest, ALaserInTheBottomRowLeavesOnlyOnceItFiredOrIsAdvancedInto) {
    struct Case {
        const char* what;
        bool fired;
        bool blockAbove;
        bool stays;
    } cases[] = {
        {"not fired", false, false, true},
        {"fired", true, false, false},
        {"a block advances into its cell", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A column laser in column 0 reaches row 0 after four advances; a block far up keeps
        // the level from being won.
        std::vector<LevelRow> rows(9, EmptyRow());
        rows[0] = Row({{4, 0}});
        if (c.blockAbove) rows[1] = Row({{1, 900}});
        rows[8] = Row({{}, {}, {}, {}, {1, 900}});
        NewEngine();
        Open(rows, 10);
        for (int i = 0; i < 4; ++i) manager->StartNextRound();
        game::Block* laser = At(0, 0);
        ASSERT_NE(laser, nullptr);
        ASSERT_EQ(laser->BlockType, 2);
        ASSERT_FALSE(manager->LevelEnded());
        const size_t idle = pools->IdleLasers();
        if (c.fired) {
            engine::GameObject* ball = pools->GetBallFromPool();
            laser->OnTriggerEnter2D(*ball->GetComponent<engine::CircleCollider2D>());
            pools->ReturnBallToThePool(ball);
        }
        manager->StartNextRound();
        EXPECT_EQ(At(0, 0) == laser, c.stays);
        EXPECT_EQ(laser->gameObject().activeSelf(), c.stays);
        EXPECT_EQ(pools->IdleLasers(), c.stays ? idle : idle + 1);
        if (c.blockAbove) {
            EXPECT_EQ(At(0, 0)->BlockType, 1);
        }
    }
}
