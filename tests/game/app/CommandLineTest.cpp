#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/FolderLock.h"
#include "engine/core/Folders.h"
#include "game/state/SaveDataCodec.h"
#include "tests/game/ads/TempFolder.h"
#include "tests/game/app/RunGame.h"

namespace {

struct Case {
    const char* name;
    // "FILE" stands for a file in place of the data folder; "FIFO" and "ZERO" put a named
    // pipe or a link to /dev/zero in place of the save file.
    std::vector<std::string> args;
    int status;
    const char* says;
    std::string prefix = "";
};

}  // namespace

// What a run of the game reports in its exit status, and says about it.
TEST(CommandLineTest, ExitStatusesSayHowTheRunEnded) {
    const Case cases[] = {
        {"a won level", {"--headless", "--autoplay", "--level", "1"}, 0, "Level 1 won"},
        {"a frame limit before the end",
         {"--headless", "--autoplay", "--level", "1", "--frames", "10"},
         4,
         "Level 1 unfinished"},
        {"a frame limit before the level starts",
         {"--headless", "--autoplay", "--level", "1", "--frames", "0"},
         4,
         "unfinished"},
        {"an empty data folder name",
         {"--headless", "--data-dir", ""},
         2,
         "--data-dir: \"\" is not a folder name"},
        {"a level that is not a number",
         {"--level", "abc"},
         2,
         "--level: \"abc\" is not a level number"},
        {"level 0", {"--level", "0"}, 2, "--level: \"0\" is not a level number"},
        {"a level beyond the int range", {"--level", "99999999999"}, 2, "is not a level number"},
        {"no level after --level", {"--level"}, 2, "--level needs a value"},
        {"negative frames", {"--frames", "-3"}, 2, "--frames: \"-3\" is not a frame count"},
        {"a window too small", {"--size", "10x10"}, 2, "--size: \"10x10\" is not a window size"},
        {"a window size with more after it", {"--size", "600x900x2"}, 2, "is not a window size"},
        {"a level that does not exist",
         {"--headless", "--level", "100000"},
         1,
         "there is no level 100000"},
        {"a data folder that is a file",
         {"--headless", "--frames", "30", "--data-dir", "FILE"},
         5,
         "progress could not be saved"},
        // The start neither hangs on a pipe nor reads a device: the save is kept aside.
        {"a save that is a named pipe",
         {"--headless", "--frames", "30", "FIFO"},
         0,
         "is a named pipe, not a file; it was kept as"},
        {"a save that links to /dev/zero",
         {"--headless", "--frames", "30", "ZERO"},
         0,
         "is a device, not a file; it was kept as"},
        // A full disk: every file written stops at no bytes.
        {"a full disk",
         {"--headless", "--frames", "30"},
         5,
         "progress could not be saved",
         "trap '' XFSZ; ulimit -f 0;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        std::vector<std::string> args;
        for (const auto& a : c.args) {
            if (a == "FIFO")
                ASSERT_EQ(::mkfifo(data.file("GameData.obi").c_str(), 0644), 0);
            else if (a == "ZERO")
                std::filesystem::create_symlink("/dev/zero", data.file("GameData.obi"));
            else if (a == "FILE")
                std::ofstream(args.emplace_back(data.file("not-a-folder"))) << "x";
            else
                args.push_back(a);
        }
        const bool hasDataDir = std::find(args.begin(), args.end(), "--data-dir") != args.end();
        if (!hasDataDir) args.insert(args.begin(), {"--data-dir", data.path()});
        const GameRun run = GameRun::Of(args, c.prefix);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

// A second game on the same data folder says so and leaves the folder as it found it.
TEST(CommandLineTest, ASecondGameOnTheSameDataFolderIsRefused) {
    TempFolder data;
    engine::FolderLock running(data.path());
    ASSERT_EQ(running.status(), engine::FolderLock::Status::Held);
    const GameRun run = GameRun::Of({"--headless", "--frames", "30", "--data-dir", data.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the game is already running with the data folder " + data.path()),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

// `--level N` above the levels unlocked plays for practice: the save keeps the player's own
// progress. An unlocked level saves its result.
TEST(CommandLineTest, APracticeRunLeavesTheSaveAlone) {
    TempFolder data;
    auto latest = [&] {
        std::string bytes;
        EXPECT_TRUE(engine::ReadWholeFile(data.file("GameData.obi"), bytes));
        auto save =
            SaveDataCodec::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                  SaveDataCodec::Legacy::Skip);
        EXPECT_TRUE(save) << save.error;
        return save ? save->data.LatestLevel : -1;
    };
    GameRun practice =
        GameRun::Of({"--headless", "--autoplay", "--level", "3", "--data-dir", data.path()});
    EXPECT_NE(practice.output.find("a practice run: not saved"), std::string::npos)
        << practice.output;
    EXPECT_EQ(latest(), 1);

    GameRun unlocked =
        GameRun::Of({"--headless", "--autoplay", "--level", "1", "--data-dir", data.path()});
    EXPECT_EQ(unlocked.status, 0) << unlocked.output;
    EXPECT_EQ(unlocked.output.find("practice"), std::string::npos) << unlocked.output;
    EXPECT_EQ(latest(), 2);
}
