/*
 * Checks the text form of a recorded solution: a level, a screen size and a list of aims. A
 * solution is written and parsed back, then parsing is tried on harmless variations and on a table
 * of broken texts, and last a file is read from a path that does not exist. Parse and Read give a
 * result that tests as true when it holds a solution and otherwise carries an error text, so the
 * tests check it before reaching inside.
 */
#include "game/play/SolutionFile.h"

#include <gtest/gtest.h>

using game::Solution;
using game::SolutionFile;

TEST(SolutionFile, WritesAndReadsBackTheSameAims) {
    // The aims mix a long fraction, values near the screen's edges and whole numbers, so a writer
    // that printed too few digits would fail the exact comparison below.
    Solution s{137, 540, 960, {{270.123456f, 612.25f}, {0.5f, 959.99f}, {12, 300}}};
    auto back = SolutionFile::Parse(SolutionFile::Write(s));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back->level, 137);
    EXPECT_EQ(back->screenWidth, 540);
    EXPECT_EQ(back->screenHeight, 960);
    // Stops the test on a wrong size, since the loop indexes three aims.
    ASSERT_EQ(back->aims.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->aims[i].x, s.aims[i].x);  // bit for bit: a replay plays the same game
        EXPECT_EQ(back->aims[i].y, s.aims[i].y);
    }
}

TEST(SolutionFile, ToleratesWindowsLineEndsAndBlankLines) {
    auto s = SolutionFile::Parse(
        "neon-volley solution\r\nlevel 3\r\n\r\nscreen 540 960\r\n"
        "aim 1 2\r\n");
    ASSERT_TRUE(s) << s.error;
    EXPECT_EQ(s->aims.size(), 1u);
}

TEST(SolutionFile, ABrokenFileSaysWhereAndWhat) {
    const std::string head = "neon-volley solution\nlevel 3\nscreen 540 960\n";
    struct Case {
        const char* name;
        std::string text;
        // A part of the error text, not the whole of it. Where a single entry is wrong it mostly
        // includes the line number; for a missing entry it says what is missing.
        const char* says;
    } cases[] = {
        {"empty", "", "empty"},
        {"another file", "<?xml version=\"1.0\"?>\n", "line 1: not a solution file"},
        {"no level", "neon-volley solution\nscreen 540 960\n", "names no level"},
        {"no screen", "neon-volley solution\nlevel 2\n", "no screen size"},
        {"level zero", "neon-volley solution\nlevel 0\n", "line 2: the level"},
        {"level twice", head + "level 4\n", "line 4: the level"},
        {"tiny screen", "neon-volley solution\nlevel 1\nscreen 3 4\n", "line 3: the screen"},
        {"aim before screen", "neon-volley solution\nlevel 1\naim 1 2\n", "before the screen"},
        {"not a number", head + "aim 12 abc\n", "line 4: an aim"},
        {"not finite", head + "aim nan 3\n", "line 4: an aim"},
        {"far off the screen", head + "aim 1e30 3\n", "line 4: an aim"},
        {"three numbers", head + "aim 1 2 3\n", "line 4: an aim"},
        {"unknown entry", head + "speed 3\n", "unknown entry \"speed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = SolutionFile::Parse(c.text);
        EXPECT_FALSE(s);
        EXPECT_NE(s.error.find(c.says), std::string::npos) << s.error;
    }
}

TEST(SolutionFile, AMissingFileIsNamed) {
    auto s = SolutionFile::Read("/no/such/solution.txt");
    ASSERT_FALSE(s);
    EXPECT_NE(s.error.find("/no/such/solution.txt"), std::string::npos);
}
