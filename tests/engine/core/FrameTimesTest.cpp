/*
 * Durations added to a FrameTimes are held until Write puts them in the file, which is then read
 * back; a path that cannot be written and an empty path are tried too.
 */
#include "engine/core/FrameTimes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/game/ads/TempFolder.h"

using engine::FrameTimes;

TEST(FrameTimes, WritesOneDurationALineAndSaysWhenItCannot) {
    TempFolder folder;
    const std::string path = folder.file("times.txt");
    FrameTimes times(path);
    for (double ms : {16.667, 33.4, 8.0}) times.Add(ms);
    ASSERT_TRUE(times.Write());
    std::ifstream in(path);
    std::string a, b, c, end;
    in >> a >> b >> c;
    EXPECT_EQ(a + " " + b + " " + c, "16.667 33.400 8.000");
    // A fourth read must fail, so the file holds just the three values.
    EXPECT_FALSE(in >> end);

    FrameTimes nowhere(folder.file("no/such/folder/times.txt"));
    nowhere.Add(1);
    engine::LogCapture log;
    // The folders in the path do not exist, so the write fails and the error names the path.
    EXPECT_FALSE(nowhere.Write());
    EXPECT_TRUE(log.Contains("no/such/folder/times.txt", engine::LogLevel::Error));

    FrameTimes off("");  // not asked for: nothing is written anywhere
    off.Add(1);
    EXPECT_TRUE(off.Write());
}
