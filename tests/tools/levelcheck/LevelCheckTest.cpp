/*
 * Checks that the level checker is repeatable and explains its verdicts. CheckLevel plays a
 * fixture level with two players, `search` and `simple`, and returns both results in one
 * LevelVerdict. The tests compare whole games between runs, between seeds and after a trip through
 * EncodeVerdict and DecodeVerdict, and look for the reason when a level is lost or cannot be read.
 */
#include <gtest/gtest.h>

#include "tools/levelcheck/LevelCheck.h"

namespace {

CheckSettings Fixtures() {
    CheckSettings s;
    s.levelsDir = NV_TEST_FIXTURES "/levelcheck";
    s.candidates = 6;
    s.tries = 1;
    return s;
}

// Compares without tolerance, so the smallest drift in time or aim counts as a different game. The
// sizes are asserted first because the loop indexes both lists by the length of the first.
void ExpectSameGame(const PlayResult& a, const PlayResult& b) {
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.rounds, b.rounds);
    EXPECT_EQ(a.closest, b.closest);
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
    ASSERT_EQ(a.aims.size(), b.aims.size());
    for (size_t i = 0; i < a.aims.size(); ++i) {
        EXPECT_EQ(a.aims[i].x, b.aims[i].x) << "aim " << i;
        EXPECT_EQ(a.aims[i].y, b.aims[i].y) << "aim " << i;
    }
}

}  // namespace

TEST(LevelCheck, PlaysTheSameGameTwice) {
    const LevelVerdict first = CheckLevel(Fixtures(), 1);
    const LevelVerdict second = CheckLevel(Fixtures(), 1);
    ASSERT_EQ(first.error, "");
    ASSERT_TRUE(first.search.won) << first.search.reason;
    // One aim is recorded for each round played.
    EXPECT_EQ(first.search.aims.size(), static_cast<size_t>(first.search.rounds));
    ExpectSameGame(first.search, second.search);
    ExpectSameGame(first.simple, second.simple);
    EXPECT_EQ(first.rows, 4);
    EXPECT_EQ(first.ballCount, 15);
}

TEST(LevelCheck, AnotherSeedLooksAtOtherAims) {
    CheckSettings other = Fixtures();
    // Fixtures() leaves the seed at its default, so this test needs that default to be something
    // other than 7.
    other.seed = 7;
    const LevelVerdict a = CheckLevel(Fixtures(), 1);
    const LevelVerdict b = CheckLevel(other, 1);
    ASSERT_FALSE(a.search.aims.empty());
    ASSERT_FALSE(b.search.aims.empty());
    EXPECT_NE(a.search.aims[0].x, b.search.aims[0].x);
}

TEST(LevelCheck, TooFewBallsIsNotWonAndSaysWhy) {
    const LevelVerdict v = CheckLevel(Fixtures(), 2);
    ASSERT_EQ(v.error, "");
    EXPECT_FALSE(v.search.won);
    EXPECT_FALSE(v.simple.won);
    EXPECT_EQ(v.search.closest, 0);
    EXPECT_NE(v.search.reason.find("lost after"), std::string::npos) << v.search.reason;
    EXPECT_NE(v.search.reason.find("against 1 ball a volley"), std::string::npos)
        << v.search.reason;
}

TEST(LevelCheck, ALevelThatCannotBeReadIsAnErrorThatNamesIt) {
    const LevelVerdict v = CheckLevel(Fixtures(), 3);
    EXPECT_NE(v.error.find("no level 3"), std::string::npos) << v.error;
    CheckSettings missing = Fixtures();
    missing.levelsDir = NV_TEST_FIXTURES "/no-such-folder";
    EXPECT_NE(CheckLevel(missing, 1).error.find("cannot be read"), std::string::npos);
}

// The exact comparison means that the encoded form must keep the full precision of times and aims.
// Input that does not parse makes DecodeVerdict return false.
TEST(LevelCheck, VerdictsCrossProcessesWhole) {
    LevelVerdict v = CheckLevel(Fixtures(), 1);
    LevelVerdict back;
    ASSERT_TRUE(DecodeVerdict(EncodeVerdict(v), back));
    EXPECT_EQ(back.level, 1);
    EXPECT_EQ(back.tries, v.tries);
    ExpectSameGame(v.search, back.search);
    ExpectSameGame(v.simple, back.simple);
    EXPECT_FALSE(DecodeVerdict("1 2 three", back));
}
