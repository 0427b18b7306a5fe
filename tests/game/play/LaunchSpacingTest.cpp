#include "tests/game/play/PlaySceneFixture.h"

namespace {
struct Pace {
    float frameTime;
    float timeScale;
};
}  // namespace

// A 100-ball volley leaves in 99 spacings of 0.04 s of game time, whatever the frame rate or
// speed: a wait that ends on a frame boundary must not push every later ball back.
TEST_F(PlaySceneTest, BallsLeaveEveryFourHundredthsOfASecondOnAverage) {
    const Pace paces[] = {{1 / 60.f, 1}, {1 / 30.f, 1}, {1 / 144.f, 1}, {1 / 60.f, 2.5f}};
    for (const Pace& pace : paces) {
        SCOPED_TRACE(testing::Message()
                     << "frame " << pace.frameTime << " s, speed " << pace.timeScale);
        NewEngine(pace.frameTime);
        Open({Row({{1, 9999}})}, 113);  // lowered to 100 by the difficulty rule
        ASSERT_EQ(manager->BallSpawnAmount, 100);
        engine::Vec2 s = ScreenAt(95);
        Press(s);
        engine::Input::InjectPointer(s, false);
        engine::Time::timeScale = pace.timeScale;
        eng->RunFrame();  // the release: the visual ball and the first pooled ball leave
        double released = engine::Time::time;
        ASSERT_EQ(manager->CurrentBallCount, 98);
        ASSERT_TRUE(eng->RunUntil([&] { return manager->CurrentBallCount == 0; }, 60 * 60));
        double lasted = engine::Time::time - released;
        // The last ball is due 98 spacings after the first pooled one; it leaves in the first
        // frame at or after that moment.
        EXPECT_GE(lasted, 98 * 0.04 - 1e-4);
        EXPECT_LT(lasted, 98 * 0.04 + pace.frameTime * pace.timeScale);
    }
}
