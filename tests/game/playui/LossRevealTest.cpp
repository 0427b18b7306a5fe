// A lost level shows its board first: the blocks that end it are seen reaching the bottom row.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/scenes/PlayfieldLayout.h"
#include "tests/game/play/PlaySceneFixture.h"

TEST_F(PlaySceneTest, TheLossIsSeenArrivingBeforeItsPanel) {
    // A block in column 2 reaches row 0 at the fourth advance.
    Open({Row({{}, {}, {1, 900}}), Row({{1, 900}})}, 10);
    for (int i = 0; i < 3; ++i) manager->StartNextRound();
    ASSERT_FALSE(manager->LevelEnded());
    game::Block* block = At(2, 1);
    ASSERT_NE(block, nullptr);
    eng->RunFrames(60);
    manager->StartNextRound();
    ASSERT_TRUE(manager->LevelEnded());
    EXPECT_FALSE(manager->LevelWon());
    EXPECT_TRUE(manager->UIOpen) << "no aiming once the level is lost";
    EXPECT_FALSE(manager->FailContainer->activeSelf()) << "the panel came before the board";
    EXPECT_TRUE(manager->Border_Animator->GetBool("OneRowToDie")) << "the border warns";
    EXPECT_TRUE(block->Move) << "the block is still on its way down";

    const double lost = engine::Time::time;
    ASSERT_TRUE(eng->RunUntil([&] { return manager->FailContainer->activeSelf(); }, 600));
    EXPECT_GE(engine::Time::time - lost, game::PlaySceneManager::LossRevealTime - 1e-6);
    EXPECT_FALSE(block->Move) << "the block had arrived when the panel came";
    EXPECT_EQ(manager->PlayScene_Animator->GetInteger("CurrentScreen"), 2);
    // The bottom row stands right above the launch line: no room is left to be seen.
    const float gap = block->transform().position().y - game::layout::kCell / 2 -
                      manager->LaunchPoint->transform().position().y;
    EXPECT_GT(gap, game::layout::kBallRadius);
    EXPECT_LT(gap, 2 * game::layout::kBallRadius);
}

TEST_F(PlaySceneTest, KeepingPlayingBeforeThePanelShowsDropsThePanel) {
    Open({Row({{1, 900}})}, 10);
    Informations::TotalGold = 100;
    manager->PlayerLost();
    manager->KeepPlaying_Check();
    RunGameSeconds(2 * game::PlaySceneManager::LossRevealTime);
    EXPECT_FALSE(manager->FailContainer->activeSelf());
    EXPECT_FALSE(manager->LevelEnded());
    EXPECT_FALSE(manager->Border_Animator->GetBool("OneRowToDie"));
}
