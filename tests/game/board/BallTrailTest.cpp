#include "engine/physics/Rigidbody2D.h"
#include "game/board/BallTrail.h"
#include "tests/game/play/PlaySceneFixture.h"

TEST_F(PlaySceneTest, AFlyingBallLeavesAShortTrailAndABallAtRestNone) {
    Open({Row({{1, 900}})}, 1);
    auto* trail = manager->VisualBall->GetComponent<game::BallTrail>();
    ASSERT_NE(trail, nullptr);
    eng->RunFrames(3);
    EXPECT_EQ(trail->ShownDots(), 0);
    AimAndRelease(75);
    eng->RunFrames(10);
    ASSERT_EQ(trail->ShownDots(), game::BallTrail::Length);
    // The dots lie behind the ball, each one farther back.
    const engine::Vec2 ball = manager->VisualBall->transform().position().xy();
    const engine::Vec2 back =
        (manager->VisualBall->GetComponent<engine::Rigidbody2D>()->velocity() * -1).Normalized();
    float last = 0;
    for (engine::GameObject* dot : trail->dots) {
        ASSERT_TRUE(dot->activeInHierarchy());
        const engine::Vec2 offset = dot->transform().position().xy() - ball;
        const float along = offset.x * back.x + offset.y * back.y;
        EXPECT_GT(along, last);
        EXPECT_NEAR(offset.Length(), along, 0.05f) << "off the ball's path";
        last = along;
    }
    EXPECT_LT(last, 4.0f) << "a short trail";
    ASSERT_TRUE(RunUntilReady());
    eng->RunFrame();
    EXPECT_EQ(trail->ShownDots(), 0);
    for (engine::GameObject* dot : trail->dots) EXPECT_FALSE(dot->activeSelf());
}
