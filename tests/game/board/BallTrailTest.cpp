/*
 * Fires one ball and follows its streak through the shot: hidden before launch, trailing in
 * flight, hidden again once the scene is ready for the next turn.
 */
#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "game/board/BallTrail.h"
#include "tests/game/play/PlaySceneFixture.h"

TEST_F(PlaySceneTest, AFlyingBallLeavesAShortStreakAndABallAtRestNone) {
    NewEngine(1.0f / 60.0f, true);
    Open({Row({{1, 900}})}, 1);
    auto* trail = manager->VisualBall->GetComponent<game::BallTrail>();
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->streak, nullptr);
    eng->RunFrames(3);
    EXPECT_FALSE(trail->Shown());
    EXPECT_FALSE(trail->streak->activeInHierarchy());
    AimAndRelease(75);
    eng->RunFrames(10);
    ASSERT_TRUE(trail->Shown());
    ASSERT_TRUE(trail->streak->activeInHierarchy());
    // It lies behind the ball along its flight, pointing at the ball, and is short.
    const engine::Vec2 ball = manager->VisualBall->transform().position().xy();
    const engine::Vec2 v = manager->VisualBall->GetComponent<engine::Rigidbody2D>()->velocity();
    const engine::Vec2 back = (v * -1).Normalized();
    const engine::Vec2 offset = trail->streak->transform().position().xy() - ball;
    // The streak's position is its middle, so it sits half its length from the ball. The next
    // check projects that offset on the backward direction; getting the full length back means no
    // sideways part.
    EXPECT_NEAR(offset.Length(), trail->Length() / 2, 1e-3);
    EXPECT_NEAR(offset.x * back.x + offset.y * back.y, offset.Length(), 1e-3);
    // atan2 gives radians, and 57.29578 turns them into the degrees the transform uses.
    EXPECT_NEAR(trail->streak->transform().rotation(), std::atan2(v.y, v.x) * 57.29578f, 0.1f);
    EXPECT_GT(trail->Length(), 0.5f);
    EXPECT_LT(trail->Length(), 4.0f);
    ASSERT_TRUE(RunUntilReady());
    eng->RunFrame();
    EXPECT_FALSE(trail->Shown());
    EXPECT_FALSE(trail->streak->activeSelf());
}
