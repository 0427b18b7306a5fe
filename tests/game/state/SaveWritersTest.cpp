#include <sys/wait.h>

#include "engine/core/FolderLock.h"
#include "game/state/SaveDataCodec.h"
#include "game/state/SaveDataJson.h"
#include "tests/game/state/StateTest.h"

namespace {

class SaveWritersTest : public StateTest {
  protected:
    std::string SavePath() const { return (dir_ / SaveManager::kSaveFileName).string(); }

    // The reference save with a gold value that tells the writers' files apart.
    static std::vector<uint8_t> SaveBytes(int32_t gold) {
        auto data = SaveDataJson::Read(Fixture("save/mid-game.json"));
        EXPECT_TRUE(data) << data.error;
        data->TotalGold = gold;
        return SaveDataCodec::Encode(*data);
    }
    // Whether the file at the path reads as a whole save right now.
    std::string ReadsWhole() const {
        std::string bytes;
        if (!engine::ReadWholeFile(SavePath(), bytes)) return "cannot be read";
        auto decoded =
            SaveDataCodec::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                  SaveDataCodec::Legacy::Skip);
        return decoded ? "" : decoded.error;
    }
};

// Several processes saving into one folder at once, while it is read: every file seen is a
// whole save, and nothing is left behind but the save.
TEST_F(SaveWritersTest, WritersAtOnceNeverLeaveAFileThatDoesNotRead) {
    for (int writers : {2, 4}) {
        SCOPED_TRACE(std::to_string(writers) + " writers");
        std::string error;
        ASSERT_TRUE(engine::AtomicFile::Write(SavePath(), SaveBytes(0), error)) << error;
        std::vector<pid_t> children;
        for (int w = 1; w <= writers; ++w) {
            const auto bytes = SaveBytes(w);
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                std::string e;
                for (int i = 0; i < 150; ++i)
                    if (!engine::AtomicFile::Write(SavePath(), bytes, e)) ::_exit(1);
                ::_exit(0);
            }
            children.push_back(pid);
        }
        int reads = 0, bad = 0;
        std::string firstBad;
        for (size_t done = 0; done < children.size();) {
            const std::string why = ReadsWhole();
            ++reads;
            if (!why.empty() && bad++ == 0) firstBad = why;
            done = 0;
            for (pid_t pid : children) {
                siginfo_t info{};
                if (::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid)
                    ++done;
            }
        }
        for (pid_t pid : children) {
            // Every write of every writer succeeded.
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(bad, 0) << "of " << reads << " reads; first: " << firstBad;
        EXPECT_EQ(ReadsWhole(), "");
        EXPECT_EQ(DataFiles(), std::vector<std::string>{"GameData.obi"});
    }
}

TEST_F(SaveWritersTest, OnlyOneHolderOfAFolderAtATime) {
    {
        engine::FolderLock first(dir_.string());
        ASSERT_EQ(first.status(), engine::FolderLock::Status::Held) << first.error();
        engine::FolderLock second(dir_.string());
        EXPECT_EQ(second.status(), engine::FolderLock::Status::Busy);
        EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();

        // Another process is refused as well.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::FolderLock other(dir_.string());
            ::_exit(other.status() == engine::FolderLock::Status::Busy ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    engine::FolderLock after(dir_.string());
    EXPECT_EQ(after.status(), engine::FolderLock::Status::Held);
    // The lock leaves nothing in the folder.
    EXPECT_TRUE(DataFiles().empty());

    engine::FolderLock missing((dir_ / "nowhere").string());
    EXPECT_EQ(missing.status(), engine::FolderLock::Status::Failed);
    EXPECT_NE(missing.error().find("nowhere"), std::string::npos) << missing.error();
}

// What a killed write leaves (also under the name older versions used) goes at the next
// start; other files of the folder stay.
TEST_F(SaveWritersTest, LeftoversOfAKilledWriteAreRemovedAtTheNextStart) {
    std::string error;
    ASSERT_TRUE(engine::AtomicFile::Write(SavePath(), SaveBytes(7), error)) << error;
    for (const char* name : {"GameData.obi.tmp", "GameData.obi.tmp-123-0", "GameData.obi.tmp-9-4"})
        WriteFile(dir_ / name, "half a save");
    WriteFile(dir_ / "GameData.obi.damaged-20261223-081500", "kept");
    WriteFile(dir_ / "AdConsent.txt", "1");

    ASSERT_EQ(SaveManager::LoadGame().status, LoadGameResult::Status::Loaded);
    EXPECT_EQ(Informations::TotalGold, 7);
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"AdConsent.txt", "GameData.obi",
                                                     "GameData.obi.damaged-20261223-081500"}));
}

}  // namespace
