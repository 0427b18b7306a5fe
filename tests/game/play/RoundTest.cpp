#include "game/scenes/PlayfieldLayout.h"
#include "tests/game/play/PlaySceneFixture.h"

using engine::Vec2;

TEST_F(PlaySceneTest, ScriptedRoundAdvancesTheBoardAndReturnsEveryBall) {
    // Opening rows fill rows 4..12; a tough block at the bottom keeps the level going.
    std::vector<LevelRow> rows(9, EmptyRow());
    rows[0] = Row({{}, {1, 500}});  // in the path of a 120-degree aim
    rows.push_back(Row({{}, {}, {1, 9}}));
    Open(rows, 10);
    ASSERT_EQ(manager->BallSpawnAmount, 10);
    ASSERT_EQ(Hp(1, 4), 500);
    size_t idle = pools->IdleBalls();
    EXPECT_EQ(idle, 200u);

    AimAndRelease(120);
    EXPECT_FALSE(manager->CanLaunch);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(manager->RoundsPlayed(), 1);
    // The board moved one row down and the next level row came in at the top.
    EXPECT_EQ(At(1, 4), nullptr);
    ASSERT_NE(At(1, 3), nullptr);
    EXPECT_LT(Hp(1, 3), 500);
    EXPECT_EQ(Hp(2, 12), 9);
    // The first ball down set the launch position on the launch line.
    EXPECT_FLOAT_EQ(manager->LaunchPos.y, game::layout::kLaunchY);
    EXPECT_EQ(pools->IdleBalls(), idle);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}
