/*
 * Checks how the player's aim is taken from touch or slider, how the preview points follow it, and
 * when a release launches. Presses are given in screen pixels, while the launch point, the walls
 * and the aiming band are in world units, so the tests convert through the camera or the fixture's
 * ScreenAt. Touch and slider share one aim, and whichever took hold first keeps it until the
 * release. CanLaunch turns false once a volley is off and comes back when the round is over. One
 * further test sets up an engine per screen shape and checks the camera size.
 */
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/play/CameraSizeController.h"
#include "game/scenes/PlayfieldLayout.h"
#include "tests/game/play/PlaySceneFixture.h"
#include "tests/game/playui/PlayScreenProbe.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The launch point's rotation is 0 when it points straight up. Adding 90 gives the angle from the
// positive x axis, so 90 is up and 45 is up to the right.
float Aim(game::PlaySceneManager* m) {
    return m->LaunchPoint->transform().rotation() + 90;
}
}  // namespace

TEST_F(PlaySceneTest, TouchAimIsClampedAndOnlyTheAimingBandAims) {
    Open({Row({{1, 999}})}, 10);
    engine::Camera* cam = engine::Camera::main();
    Vec3 p = manager->LaunchPoint->transform().position();
    // Turns an offset from the launch point, in world units, into the screen position to press.
    auto screen = [&](float dx, float dy) {
        Vec3 s = cam->WorldToScreenPoint({p.x + dx, p.y + dy, 0});
        return Vec2{s.x, s.y};
    };
    // Aims are held within 6 to 174 degrees. An offset of (8, 0.2) would be about 1.4 degrees and
    // becomes 6. Below the launch point the side decides, so (8, -2) gives 6 and (-8, -2) gives
    // 174; straight down also ends at 174.
    struct Case {
        float dx, dy, angle;
    } cases[] = {
        {0, 5, 90}, {5, 5, 45},    {-5, 5, 135}, {8, 0.2f, 6},
        {8, -2, 6}, {-8, -2, 174}, {-8, 0, 174}, {0, -3, 174},
    };
    for (const Case& c : cases) {
        Press(screen(c.dx, c.dy));
        EXPECT_NEAR(Aim(manager), c.angle, 0.01) << c.dx << "," << c.dy;
    }
    // Leaving the band keeps the last aim; the release launches along it.
    Press(screen(0, 40));
    EXPECT_NEAR(Aim(manager), 174, 0.01);
    Release(screen(0, 40));
    EXPECT_FALSE(manager->CanLaunch);
    ASSERT_TRUE(RunUntilReady());

    // A touch only ever outside the band neither aims nor launches.
    float before = Aim(manager);
    Press(screen(3, 40));
    // The marker is a world height, so p.y is taken off to get an offset from the launch point.
    Press(screen(3, game::layout::kAimBandBottom - p.y - 0.5f));  // below the band's lower marker
    EXPECT_FLOAT_EQ(Aim(manager), before);
    EXPECT_FALSE(manager->TrajectoryPointPool->activeSelf());
    Release(screen(3, 40));
    EXPECT_TRUE(manager->CanLaunch);
}

TEST_F(PlaySceneTest, PreviewPointsFollowTheAimAndBounceOffTheFirstWall) {
    Open({Row({{1, 999}})}, 10);
    Press(ScreenAt(60));
    ASSERT_TRUE(manager->Trajectory_Started);
    ASSERT_TRUE(manager->TrajectoryPointPool->activeSelf());
    Vec2 origin = manager->Balls->transform().position().xy();
    Vec2 d = manager->LaunchDirection;
    EXPECT_NEAR(d.Length(), 1.2f, 1e-4);
    Vec3 last = manager->Trajectory_PointsArray[25]->transform().position();
    // Point i lies 0.7 * (i + 1) direction lengths out. For index 25 that is 0.7 * 26 = 18.2, and
    // with a length of 1.2 about 21.84 units.
    EXPECT_NEAR((last.xy() - origin).Length(), 18.2f * d.Length(), 1e-3);
    // At 60 degrees the ray meets the right wall: the bounce mirrors x, 1 unit apart.
    Vec3 b0 = manager->Trajectory_BouncePointsArray[0]->transform().position();
    Vec3 b1 = manager->Trajectory_BouncePointsArray[1]->transform().position();
    EXPECT_NEAR(b0.x, 10.8f, 1e-3);
    // A unit step at 60 degrees is (0.5, 0.866); off a side wall only x changes sign, giving
    // (-0.5, 0.866).
    EXPECT_NEAR(b1.x - b0.x, -0.5f, 1e-3);
    EXPECT_NEAR(b1.y - b0.y, 0.866f, 1e-3);
    // Straight up meets the top wall: y is mirrored.
    Press(ScreenAt(90));
    b0 = manager->Trajectory_BouncePointsArray[0]->transform().position();
    b1 = manager->Trajectory_BouncePointsArray[1]->transform().position();
    EXPECT_NEAR(b0.y, 19.0f, 1e-3);
    EXPECT_NEAR(b1.y - b0.y, -1.0f, 1e-3);
    Release(ScreenAt(90));
    EXPECT_FALSE(manager->TrajectoryPointPool->activeSelf());
}

TEST_F(PlaySceneTest, SliderAndTouchDoNotTakeEachOthersAim) {
    Open({Row({{1, 999}})}, 10);
    eng->RunFrames(120);  // the bars' entrances end
    // A slider drag that wanders over the playfield keeps aiming by the slider alone.
    const Vec2 knob =
        playui::ScreenCentre(*playui::Ui("BottomBar/SliderForLaunch/Handle Slide Area/Handle"));
    Press(knob);
    // Moving the knob to the right lowers the angle, so the slider's aim ends up below 90.
    Press({knob.x + 40, knob.y});
    ASSERT_TRUE(manager->UsingSlider);
    const float sliderAim = manager->SliderForLaunch->value();
    ASSERT_LT(sliderAim, 90);
    Vec2 over = ScreenAt(150);
    // Only the height changes. The finger is now over the playfield, but at the same x, so the
    // slider's value stays as it was.
    Press({knob.x + 40, over.y});
    EXPECT_NEAR(Aim(manager), sliderAim, 0.01) << "the touch over the playfield took the aim";
    EXPECT_FALSE(manager->UsingScreen);
    Release({knob.x + 40, over.y});  // the release launches the slider's aim
    EXPECT_FALSE(manager->CanLaunch);
    EXPECT_FALSE(manager->UsingSlider);
    ASSERT_TRUE(RunUntilReady());

    // While a touch aim is held, the slider's changes are ignored.
    Press(ScreenAt(45));
    Press(ScreenAt(45));
    // Without the rule this would turn the aim from 45 to 120 and set UsingSlider.
    manager->SliderForLaunch->SetValue(120);
    EXPECT_NEAR(Aim(manager), 45, 0.01);
    EXPECT_FALSE(manager->UsingSlider);
    Release(ScreenAt(45));
    EXPECT_FALSE(manager->CanLaunch);
}

TEST_F(PlaySceneTest, AReleaseWhileAPanelIsOpenDoesNotLaunch) {
    Open({Row({{1, 999}})}, 10);
    Press(ScreenAt(80));
    // The panel opens while the finger is still down, so the release arrives with the panel
    // already in front.
    manager->PauseMenu_Open();
    Release(ScreenAt(80));
    EXPECT_TRUE(manager->CanLaunch);
    manager->PauseMenu_Continue();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // A fresh aim launches again, so the ignored release left nothing behind that blocks the next
    // one.
    AimAndRelease(80);
    EXPECT_FALSE(manager->CanLaunch);
}

TEST_F(PlaySceneTest, HalfASecondAfterARoundResetThePlayerCanAim) {
    Open({Row({{1, 999}})}, 1);
    AimAndRelease(90);
    // Stops in the frame that counts the round, at the very start of the half-second wait. Waiting
    // until the player is ready would skip the time under test.
    ASSERT_TRUE(eng->RunUntil([&] { return manager->RoundsPlayed() == 1; }, 6000));
    EXPECT_FALSE(manager->CanLaunch);
    AimAndRelease(90);
    EXPECT_EQ(manager->CurrentlyMovingBallCount, 0);
    RunGameSeconds(0.5);
    AimAndRelease(90);
    // The level gives one ball, so a single launch shows as exactly one moving ball.
    EXPECT_EQ(manager->CurrentlyMovingBallCount, 1);
}

TEST_F(EngineTest, CameraSizeFollowsTheScreenShape) {
    // Height over width decides: up to about 1.85 (1080x2000) the size stays 25, about 2.22 gives
    // 26.5 and about 2.33 gives 31.
    struct Case {
        int w, h;
        float size;
    } cases[] = {{1080, 1920, 25},
                 {1080, 2400, 26.5f},
                 {1080, 2520, 31},
                 {1080, 2000, 25},
                 {1200, 1600, 25}};
    for (const Case& c : cases) {
        // The old engine is destroyed first; make_unique alone would build the new one while the
        // old one still exists.
        eng.reset();
        engine::EngineConfig config;
        config.headless = true;
        config.width = c.w;
        config.height = c.h;
        eng = std::make_unique<engine::Engine>(config);
        auto* o = engine::GameObject::Create("Cam");
        auto* cam = o->AddComponent<engine::Camera>();
        o->AddComponent<game::CameraSizeController>()->MainCam = cam;
        eng->RunFrame();
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size) << c.w << "x" << c.h;
    }
}

TEST_F(PlaySceneTest, PreviewPointsPastTheFirstWallAreHiddenButStillFollowTheAim) {
    Open({Row({{1, 999}})}, 10);
    // The list covers both aim limits, straight up, and angles on either side mirrored about 90,
    // such as 68 and 112.
    for (float angle : {6.f, 30.f, 60.f, 68.f, 72.f, 90.f, 108.f, 112.f, 120.f, 174.f}) {
        SCOPED_TRACE(angle);
        // There is no release between the angles, so this is one held touch dragged from aim to
        // aim and no volley starts in between.
        Press(ScreenAt(angle));
        const Vec2 origin = manager->Balls->transform().position().xy();
        const Vec2 d = manager->LaunchDirection;
        // Counted because the position checks skip hidden points and would pass with none shown at
        // all.
        int shown = 0;
        for (int i = 0; i < game::PlaySceneManager::Trajectory_NumberOfPoints; ++i) {
            engine::GameObject* point = manager->Trajectory_PointsArray[i];
            Vec2 at = point->transform().position().xy();
            // Moved along the aim whether shown or not.
            EXPECT_NEAR((at - origin).Length(), 0.7f * (i + 1) * d.Length(), 1e-3) << i;
            if (!point->activeSelf()) continue;
            ++shown;
            EXPECT_GE(at.x, game::layout::kBoardLeft) << i;
            EXPECT_LE(at.x, game::layout::kBoardRight) << i;
            EXPECT_LE(at.y, game::layout::kBoardTop) << i;
        }
        EXPECT_GT(shown, 0);
        // The bounce points stay on the board as well, also near a corner.
        for (engine::GameObject* point : manager->Trajectory_BouncePointsArray) {
            if (!point->activeSelf()) continue;
            Vec2 at = point->transform().position().xy();
            // The first bounce point lies on the wall itself, so rounding may put it slightly
            // outside; the preview points above get no such margin.
            EXPECT_GE(at.x, game::layout::kBoardLeft - 1e-3f);
            EXPECT_LE(at.x, game::layout::kBoardRight + 1e-3f);
            EXPECT_LE(at.y, game::layout::kBoardTop + 1e-3f);
        }
        // Past the first hidden point none shows.
        bool hidden = false;
        // The shown points must form one unbroken run from the start: shown, hidden, shown would
        // fail at the third.
        for (engine::GameObject* point : manager->Trajectory_PointsArray) {
            if (hidden) {
                EXPECT_FALSE(point->activeSelf());
            }
            hidden = hidden || !point->activeSelf();
        }
    }
    Release(ScreenAt(120));
}
