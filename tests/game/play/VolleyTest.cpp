/*
 * Plays volleys on the real play scene and checks what they change: the ball count label, the
 * launch point, the idle balls in the pool, the time scale and the count of sounds played. A test
 * opens a board through the fixture, sends a volley off with pointer input, then steps the engine
 * until the state it wants to read has come about. The manager supplies most of the readings, and
 * the pools and the audio system supply the rest. Starting values such as the idle count must be
 * read before the aim, because the launch already changes them.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/TextMesh.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
// Folds visibility and text into one value, so a label that is switched off compares as "hidden"
// whatever text it still holds.
std::string Label(game::PlaySceneManager* m) {
    return m->BallCountText->enabled() ? m->BallCountText->text() : "hidden";
}
}  // namespace

TEST_F(PlaySceneTest, TheBallCountLabelCountsDownAsBallsLeave) {
    Open({Row({{1, 999}})}, 10);
    EXPECT_EQ(Label(manager), "10");
    engine::Vec2 s = ScreenAt(100);
    Press(s);
    Press(s);
    // The release is injected and stepped by hand, so exactly one frame lies between it and the
    // reading: 10 balls less the 2 that left gives 8.
    engine::Input::InjectPointer(s, false);
    eng->RunFrame();
    EXPECT_EQ(Label(manager), "8");  // the visual ball and the first pooled ball
    std::vector<std::string> seen;
    // Only changes are recorded, so the list does not depend on how many frames pass between two
    // balls.
    while (manager->VolleyLaunching() && seen.size() < 40) {
        eng->RunFrame();
        if (seen.empty() || seen.back() != Label(manager)) seen.push_back(Label(manager));
    }
    std::vector<std::string> expected{"8", "7", "6", "5", "4", "3", "2", "1", "hidden"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(manager->CurrentBallCount, 0);
}

// The visual ball is the volley's first ball, so with one ball none is left to count and the label
// hides at once. The visual ball, the launch pivot and the balls' parent must all end at the new
// launch x, or the next aim would start from different places.
TEST_F(PlaySceneTest, AOneBallVolleyStartsTheNextRoundWhereItCameDown) {
    Open({Row({{1, 999}})}, 1);
    AimAndRelease(60);
    EXPECT_EQ(Label(manager), "hidden");
    ASSERT_TRUE(RunUntilReady());
    EXPECT_GT(manager->LaunchPos.x, 0.5f);  // it bounced off the right side and came down there
    engine::Vec3 visual = manager->VisualBall->transform().position();
    engine::Vec3 pivot = manager->LaunchPoint->transform().position();
    EXPECT_FLOAT_EQ(visual.x, manager->LaunchPos.x);
    EXPECT_FLOAT_EQ(pivot.x, manager->LaunchPos.x);
    EXPECT_FLOAT_EQ(manager->Balls->transform().position().x, manager->LaunchPos.x);
}

TEST_F(PlaySceneTest, RecallMidLaunchLaunchesNothingMore) {
    Open({Row({{1, 999}})}, 30);  // 26 balls
    ASSERT_EQ(manager->BallSpawnAmount, 26);
    size_t idle = pools->IdleBalls();
    engine::Vec2 launch = manager->LaunchPos;
    AimAndRelease(80);
    eng->RunFrames(5);
    ASSERT_TRUE(manager->VolleyLaunching());
    // Read before the recall, while the count still tells how many have left. With 20 still
    // waiting, 26 - 20 = 6 were launched.
    int launched = 26 - manager->CurrentBallCount;
    manager->CallBackMovingBalls();
    EXPECT_FALSE(manager->VolleyLaunching());
    // The recall itself ends the round: it is counted before a single frame runs and before the
    // balls are back.
    EXPECT_EQ(manager->RoundsPlayed(), 1);
    eng->RunFrames(5);
    // The visual ball does not come from the pool, hence the minus one: 6 launched balls leave the
    // pool 5 short until they are home.
    EXPECT_EQ(pools->IdleBalls(), idle - (launched - 1));  // the recalled ones are flying back
    RunGameSeconds(0.6);
    EXPECT_EQ(pools->IdleBalls(), idle);
    EXPECT_EQ(manager->LaunchPos, launch);  // none came down: the old launch point
    EXPECT_TRUE(manager->CanLaunch);
    manager->CallBackMovingBalls();  // nothing in flight: nothing happens
    EXPECT_EQ(manager->RoundsPlayed(), 1);
}

// The damage is read three frames after the recall, so a grant that the recall's advance made and
// the end of the round then cleared would fail here.
TEST_F(PlaySceneTest, ARecallKeepsThePowerUpTheBoardGrantsInThatRound) {
    // Only the top row holds a block: the recall's advance runs extra advances.
    std::vector<LevelRow> rows(8, EmptyRow());
    rows.push_back(Row({{}, {1, 500}}));
    Open(rows, 10);
    AimAndRelease(85);
    eng->RunFrames(3);
    manager->CallBackMovingBalls();
    eng->RunFrames(3);
    EXPECT_EQ(manager->VisualBall->GetComponent<game::Ball>()->ball_CurrentDamage, 6);
}

TEST_F(PlaySceneTest, FastForwardSpeedsUpALongVolleyAndPauseFreezesIt) {
    Open({Row({{1, 999}})}, 10);
    // Without a floor the volley never comes down.
    engine::GameObject::Find("Floor")->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    AimAndRelease(100);
    // Real time is the yardstick, since the time scale under test stretches game time.
    double start = engine::Time::unscaledTime;
    // The seconds count from start, not from the previous call: 5.9 followed by 6.1 runs just 0.2
    // seconds more. Start is captured by reference, so moving it later shifts the targets too. The
    // small margin absorbs rounding in the summed frame times.
    auto runReal = [&](double seconds) {
        while (engine::Time::unscaledTime < start + seconds - 1e-6) eng->RunFrame();
    };
    runReal(5.9);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    runReal(6.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.5f);
    runReal(12.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 2.0f);

    manager->PauseMenu_Open();
    engine::Vec3 p = manager->VisualBall->transform().position();
    eng->RunFrames(120);
    EXPECT_EQ(manager->VisualBall->transform().position(), p);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    manager->PauseMenu_Continue();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 2.0f);
    // The 120 paused frames took two real seconds. With start moved, 24.2 is reached 26.2 real
    // seconds after the launch.
    start += 2;  // the paused seconds do not count
    runReal(24.2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 3.0f);
    runReal(40);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 3.0f);
    manager->CallBackMovingBalls();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PlaySceneTest, SoundOffPlaysNothing) {
    auto* audio = engine::AudioSystem::Instance();
    ASSERT_NE(audio, nullptr);
    Open({Row({{}, {}, {}, {}, {1, 900}, {2, 0}})}, 5);
    Informations::TotalGold = 1000;
    Informations::SoundOn = false;
    int before = audio->playedCount();
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    manager->PowerUpBought();
    manager->PauseMenu_Open();
    manager->PauseMenu_Continue();
    // Proves that the ball did hit the block, so the silence checked next is not that of a volley
    // that missed.
    EXPECT_LT(Hp(4, 3), 900);
    EXPECT_EQ(audio->playedCount(), before);
    // Switching it on clicks and is kept.
    manager->PuaseMenu_Sound();
    EXPECT_TRUE(Informations::SoundOn);
    EXPECT_EQ(audio->playedCount(), before + 1);
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_GT(audio->playedCount(), before + 1);
}

TEST_F(PlaySceneTest, NothingIsMadeOrDestroyedInSteadyPlay) {
    std::vector<LevelRow> rows;
    for (int i = 0; i < 12; ++i) {
        LevelRow r{};
        // Row 4, for example, gets {3, 7} in columns 0, 3 and 6 and {1, 7} in the other six.
        for (int x = 0; x < 9; ++x) r[x] = {x % 3 == 0 ? 2 + (i % 3) : 1, 3 + i};
        rows.push_back(r);
    }
    Open(rows, 60);
    AimAndRelease(70);  // the first aim makes the preview points
    ASSERT_TRUE(RunUntilReady());
    size_t objects = eng->objects().size();
    int made = pools->ObjectsMade();
    for (int round = 0; round < 3 && !manager->LevelEnded(); ++round) {
        AimAndRelease(round % 2 ? 60 : 115);
        for (int f = 0;
             f < 60 * 60 && !(RoundOver() && manager->CanLaunch) && !manager->LevelEnded(); ++f) {
            eng->RunFrame();
            // Checked in each frame, because an object made and destroyed again within the round
            // would leave the final count unchanged.
            ASSERT_EQ(eng->objects().size(), objects);
        }
    }
    EXPECT_EQ(pools->ObjectsMade(), made);
}
