// What the play scene makes heard, counted on the silent backend.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
// Counts from the current engine's audio system, so a case that expects an exact number needs a
// fresh engine first.
int Played(const char* clip) {
    return engine::AudioSystem::Instance()->playedCount(clip);
}
}  // namespace

// The 113 balls are lowered by 13, and 99 spacings of 0.04 s make about 3.96 s of launching. One
// tick per ball would give about 100, far over the upper limit.
TEST_F(PlaySceneTest, AVolleyTicksAtItsLaunchAFewTimesASecondNotOncePerBall) {
    Open({Row({{1, 9999}})}, 113);  // 100 balls, four seconds of launching
    AimAndRelease(95);
    ASSERT_TRUE(eng->RunUntil([&] { return !manager->VolleyLaunching(); }, 60 * 10));
    const int ticks = Played("sounds/launch");
    EXPECT_GE(ticks, 20);
    // The division gives the whole spacings that fit into four seconds; the added one is the tick
    // at the very start.
    EXPECT_LE(ticks, static_cast<int>(4.0 / game::PlaySceneManager::LaunchTickSpacing) + 1);
}

TEST_F(PlaySceneTest, TheLevelsEndsAndExplosionsSoundOnlyWithTheSoundOn) {
    struct Case {
        const char* what;
        const char* clip;
        // The manager is passed in because every case builds a new scene, and a pointer kept from
        // an earlier one would dangle.
        void (*act)(game::PlaySceneManager*);
    } cases[] = {
        {"win", "sounds/win", [](game::PlaySceneManager* m) { m->PlayerWon(); }},
        {"loss", "sounds/lose", [](game::PlaySceneManager* m) { m->PlayerLost(); }},
        {"explosion", "sounds/explode",
         [](game::PlaySceneManager* m) { m->blockManager->BlockAt(0, 4)->TakeDamage(5); }},
    };
    for (bool on : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (on ? ", sound on" : ", sound off"));
            NewEngine();
            Informations::SoundOn = on;
            // The explosive has 3 hit points, so the 5 damage dealt by the explosion case is
            // enough to set it off.
            Open({Row({{5, 3}, {1, 50}})}, 10);  // a cross explosive in (0, 4)
            c.act(manager);
            EXPECT_EQ(Played(c.clip), on ? 1 : 0);
        }
}

TEST_F(PlaySceneTest, TheMusicLoopsAndFollowsTheSoundSwitch) {
    Open({Row({{1, 900}})}, 10);
    engine::AudioSource* music = manager->AudioSource_Music;
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    // A clip that played just once would have ended by now, so still playing proves the loop.
    RunGameSeconds(9);  // longer than the loop
    EXPECT_TRUE(music->isPlaying());
    manager->PuaseMenu_Sound();  // off
    EXPECT_FALSE(music->isPlaying());
    manager->PuaseMenu_Sound();  // on again
    EXPECT_TRUE(music->isPlaying());
    // A level opened with the sound off stays silent.
    NewEngine();
    // Set before Open, because the scene decides about its music as it starts.
    Informations::SoundOn = false;
    Open({Row({{1, 900}})}, 10);
    EXPECT_FALSE(manager->AudioSource_Music->isPlaying());
}
