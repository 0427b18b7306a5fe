/*
 * Puts things that are not regular files where the save belongs and checks that both the game and
 * SaveTool refuse them with an error that says what was found. One table of cases drives both
 * tests: the game moves the object aside and can then save again, while the tool prints the error
 * and returns 1. The last test checks the size limit of engine::ReadRegularFile by itself.
 */
#include <sys/stat.h>

#include <sstream>

#include "engine/core/Log.h"
#include "game/state/SaveTool.h"
#include "tests/game/state/StateTest.h"

namespace {

namespace fs = std::filesystem;

class OddSavePathsTest : public StateTest {
  protected:
    fs::path SavePath() const { return dir_ / SaveManager::kSaveFileName; }
};

struct OddPath {
    const char* name;
    // Creates the object at the given path. The lambdas capture nothing, which lets them convert
    // to this plain function pointer.
    void (*make)(const fs::path& at);
    const char* expected;
};

// Opening a pipe normally waits for a writer, and /dev/zero has no end, so code that read before
// checking the type would not come back with a plain error.
const OddPath kOddPaths[] = {
    {"a named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
     "is a named pipe, not a file"},
    {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
     "is a device, not a file"},
    {"a directory", [](const fs::path& at) { fs::create_directories(at / "inside"); },
     "is a directory, not a file"},
    {"a link to a directory",
     [](const fs::path& at) {
         // The target lies beside the save path, so only the link itself stands in the save's
         // place.
         fs::create_directories(at.parent_path() / "elsewhere");
         fs::create_directory_symlink(at.parent_path() / "elsewhere", at);
     },
     "is a directory, not a file"},
};

// Anything but a regular file in place of the save is refused without reading from it: kept
// aside under a name of its own, named in the error, and the game goes on to a fresh save.
TEST_F(OddSavePathsTest, ASaveThatIsNotARegularFileIsKeptAsideUnread) {
    for (const auto& c : kOddPaths) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty directory, so nothing kept aside by the case before is left
        // in the way.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(SavePath());
        Informations::ResetToProcessStart();

        engine::LogCapture log;
        auto result = SaveManager::LoadGame();
        EXPECT_EQ(result.status, LoadGameResult::Status::Unreadable);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        EXPECT_TRUE(log.Contains(SavePath().string() + " " + c.expected, engine::LogLevel::Error));
        // The suffix is a date and time, so this fixed name matches only while the test's clock
        // stands still.
        const auto kept = dir_ / "GameData.obi.unreadable-20261223-081500";
        EXPECT_EQ(result.keptAs, kept.string());
        // symlink_status does not follow links, so this looks at the moved link itself and not at
        // its target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept)));

        ASSERT_TRUE(SaveManager::SaveGame());
        // Again without following links: the new save must be a real file, not something written
        // through a link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
        Informations::ResetToProcessStart();
        EXPECT_EQ(SaveManager::LoadGame().status, LoadGameResult::Status::Loaded);
    }
}

TEST_F(OddSavePathsTest, TheSaveToolRefusesThemToo) {
    for (const auto& c : kOddPaths) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(SavePath());
        // Both commands have to read the save first, so both must fail in the same way and print
        // nothing to out.
        for (auto args : {std::vector<std::string>{"show", SavePath().string()},
                          std::vector<std::string>{"write", SavePath().string(),
                                                   (dir_ / "out.obi").string()}}) {
            std::ostringstream out, err;
            EXPECT_EQ(SaveTool::Run(args, out, err), 1);
            EXPECT_NE(err.str().find(SavePath().string() + ": " + c.expected), std::string::npos)
                << err.str();
            EXPECT_TRUE(out.str().empty());
        }
    }
}

// The limit holds whatever size a file claims: /proc files claim none.
TEST_F(OddSavePathsTest, ReadingStopsAtTheLimit) {
    std::string bytes = "untouched";
    WriteFile(dir_ / "big", std::string(5000, 'x'));
    // The limit is inclusive: 5000 bytes fail with a limit of 4999 and pass with 5000. A refused
    // read leaves the caller's bytes alone.
    auto read = engine::ReadRegularFile((dir_ / "big").string(), 4999, bytes);
    EXPECT_EQ(read.status, engine::FileRead::Status::TooLarge);
    EXPECT_EQ(bytes, "untouched");
    EXPECT_TRUE(engine::ReadRegularFile((dir_ / "big").string(), 5000, bytes));
    EXPECT_EQ(bytes.size(), 5000u);

    // The limit of 16 has to be applied to the bytes as they are read; the reported size would not
    // reveal the excess.
    EXPECT_EQ(engine::ReadRegularFile("/proc/self/maps", 16, bytes).status,
              engine::FileRead::Status::TooLarge);
    EXPECT_EQ(engine::ReadRegularFile((dir_ / "none").string(), 16, bytes).status,
              engine::FileRead::Status::Missing);
}

}  // namespace
