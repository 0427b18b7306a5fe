// Boundaries of the play scene's fixed rules, one table each.
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Platform.h"
#include "game/startup/RewardTimers.h"
#include "tests/game/play/PlaySceneFixture.h"

// Each pair of cases is the first and last count of one band. Up to 14 nothing is taken off, then
// 2, 4, 6, 8 and 10 balls go as the bands climb, and from 105 up it is 13: 24 plays as 22, 25 as
// 21, 300 as 287.
TEST_F(PlaySceneTest, LargeBallCountsAreLoweredByTheirBand) {
    struct Case {
        int file, played;
    } cases[] = {{1, 1},   {14, 14}, {15, 13}, {24, 22}, {25, 21},  {44, 40},  {45, 39},
                 {64, 58}, {65, 57}, {84, 76}, {85, 75}, {104, 94}, {105, 92}, {300, 287}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        NewEngine();
        Open({Row({{1, 900}})}, c.file);
        EXPECT_EQ(manager->BallSpawnAmount, c.played);
    }
}

// Readiness depends on the distance between now and the stored time in either direction, and the
// limit itself counts as ready: 119 s is too soon for the gift, 120 s is enough, and so is -120 s.
TEST(RewardTimerEdges, TheGiftReturnsAfterTwoMinutesAndTheVideoAfterFive) {
    const engine::DateTime taken = engine::DateTime::FromParts(2026, 12, 24, 10, 0, 0);
    constexpr int64_t kSecond = engine::DateTime::kTicksPerSecond;
    struct Case {
        int64_t afterSeconds;
        bool gift, video;
    } cases[] = {{0, false, false},   {119, false, false}, {120, true, false},
                 {299, true, false},  {300, true, true},   {3599, true, true},
                 {-120, true, false}, {-300, true, true}};  // a clock put back counts too
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterSeconds);
        Informations::ResetToProcessStart();
        Informations::GetGold_LastCollectedTime = taken;
        Informations::RewardedAd_LastCollectedTime = taken;
        const engine::DateTime now{taken.ticks + c.afterSeconds * kSecond, taken.kind};
        // The lambda holds its own copy of now, so the clock stays valid after this pass's local
        // is gone.
        engine::Clock::SetOverride([now] { return now; });
        EXPECT_EQ(RewardTimers::CheckGiftReady(), c.gift);
        EXPECT_EQ(RewardTimers::CheckVideoReady(), c.video);
    }
    // The clock and Informations are static, so what is set here would otherwise carry over into
    // later tests of the same process.
    engine::Clock::SetOverride({});
    Informations::ResetToProcessStart();
}

TEST_F(PlaySceneTest, AtMostTwoHitsAndTwoLaserFiringsSoundAtOnce) {
    // Level row 0 opens at board row 4, so the kind 2 cell stands at (3, 4), the place and kind
    // the laser case passes on.
    Open({Row({{1, 900}, {1, 900}, {1, 900}, {2, 0}})}, 10);
    struct Case {
        const char* what;
        std::function<void()> sound;
        engine::AudioSource* first;
        engine::AudioSource* second;
    } cases[] = {
        {"hit", [&] { board->PlayHitSound(); }, board->audioSource_1, board->audioSource_2},
        {"laser", [&] { board->LaserTheBlocks(3, 4, 2); }, board->audioSource_laser1,
         board->audioSource_laser2},
    };
    auto* audio = engine::AudioSystem::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one engine and its count keeps growing, so each case measures from its
        // own start.
        const int before = audio->playedCount();
        // No frame runs between the three calls, so the first two voices are still busy when the
        // third asks for one.
        for (int i = 0; i < 3; ++i) c.sound();
        EXPECT_EQ(audio->playedCount(), before + 2) << "the third is silent";
        EXPECT_TRUE(c.first->isPlaying());
        EXPECT_TRUE(c.second->isPlaying());
        RunGameSeconds(0.5);  // both voices end
        c.sound();
        EXPECT_EQ(audio->playedCount(), before + 3);
    }
}

TEST_F(PlaySceneTest, KeepingPlayingReTestsForAWinAfterFourTenthsOfASecond) {
    struct Case {
        bool blockAbove;
        double after;
        bool won;
    } cases[] = {{false, 0.38, false}, {false, 0.42, true}, {true, 0.42, false}};
    // The waits lie 0.02 s on either side of 0.4 s, a little more than one frame of 1/60 s, so
    // rounding to a frame cannot flip a result.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.blockAbove ? "a block above, " : "") << c.after);
        NewEngine();
        // Blocks in row 0 after four advances; one far above when asked.
        std::vector<LevelRow> rows(9, EmptyRow());
        // This row opens at board row 4 and four advances bring it to row 0, which ends the level
        // as a loss.
        rows[0] = Row({{1, 900}, {}, {1, 900}});
        // Opens at board row 12 and stands at row 8 after the advances, where it still holds up
        // the win.
        if (c.blockAbove) rows[8] = Row({{}, {}, {}, {}, {1, 900}});
        Open(rows, 10);
        Informations::TotalGold = 100;
        for (int i = 0; i < 4 && !manager->LevelEnded(); ++i) manager->StartNextRound();
        ASSERT_TRUE(manager->LevelEnded());
        ASSERT_FALSE(manager->LevelWon());
        manager->KeepPlaying_Check();
        ASSERT_FALSE(manager->LevelEnded());
        RunGameSeconds(c.after);
        EXPECT_EQ(manager->LevelWon(), c.won);
    }
}
