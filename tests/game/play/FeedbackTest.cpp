// The feedback tied to board events: the screen's jolt and the puffs at the launch line.
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/play/CameraShake.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
// The farthest the camera strays from where it stood over `frames` frames.
float Sway(engine::Engine& eng, engine::Vec3 rest, int frames) {
    float farthest = 0;
    for (int f = 0; f < frames; ++f) {
        eng.RunFrame();
        engine::Vec3 p = engine::Camera::main()->transform().position();
        farthest = std::max(farthest, (p - rest).Length());
    }
    return farthest;
}
}  // namespace

TEST_F(PlaySceneTest, ExplosionsJoltTheScreenHarderThanLaserSweeps) {
    // A cross explosive in (0, 4) and a row laser in (2, 5).
    Open({Row({{5, 3}, {1, 50}}), Row({{}, {}, {3, 0}})}, 10);
    eng->RunFrames(2);
    const engine::Vec3 rest = engine::Camera::main()->transform().position();

    engine::GameObject* ball = pools->GetBallFromPool();
    board->BlockAt(2, 5)->OnTriggerEnter2D(*ball->GetComponent<engine::CircleCollider2D>());
    pools->ReturnBallToThePool(ball);
    const float sweep = Sway(*eng, rest, 30);
    EXPECT_EQ(engine::Camera::main()->transform().position(), rest) << "back where it stood";

    At(0, 4)->TakeDamage(5);
    const float explosion = Sway(*eng, rest, 30);
    EXPECT_EQ(engine::Camera::main()->transform().position(), rest);

    EXPECT_GT(sweep, 0.02f);
    EXPECT_GT(explosion, 2 * sweep);
    EXPECT_LT(explosion, game::BlockManager::ExplosionShake * std::sqrt(2.0f));  // x and y
}

TEST_F(PlaySceneTest, AVolleyPuffsAsItLeavesAndWhereEachBallLands) {
    Open({Row({{1, 900}})}, 1);
    EXPECT_FALSE(manager->particleSystem_Launch->isPlaying());
    AimAndRelease(60);
    EXPECT_TRUE(manager->particleSystem_Launch->isPlaying());
    EXPECT_NEAR(manager->particleSystem_Launch->transform().position().x, 0, 1e-4);
    ASSERT_TRUE(eng->RunUntil([&] { return manager->RoundsPlayed() == 1; }, 60 * 60));
    EXPECT_TRUE(manager->particleSystem_Landing->isPlaying());
    EXPECT_NEAR(manager->particleSystem_Landing->transform().position().x, manager->LaunchPos.x,
                1e-4);
}
