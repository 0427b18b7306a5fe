/*
 * Checks that saving and loading the game state loses nothing and that no failure destroys the
 * player's file. The round trips fill the static Informations store from a JSON fixture, write it
 * with SaveManager::SaveGame, reset the store and read it back with LoadGame. The other tests
 * damage the file, stop AtomicFile at a chosen step or limit the file size, then look at the
 * result, the log, the store and the file names in the folder.
 */
#include <sys/resource.h>

#include <csignal>

#include "engine/core/Log.h"
#include "game/state/SaveDataCodec.h"
#include "game/state/SaveDataJson.h"
#include "tests/game/state/StateTest.h"

namespace {

using engine::DateTime;

// Files written while it lives fail beyond `bytes` (with an error, not a signal).
class FileSizeLimit {
  public:
    // Only the soft limit is lowered; the hard one stays, because an unprivileged process could
    // not raise it again in the destructor. SIGXFSZ is ignored before the limit applies, since its
    // default action ends the process. With it ignored, a write past the limit returns an error
    // that the caller can report.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

  private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

class SaveManagerTest : public StateTest {
  protected:
    std::filesystem::path SavePath() const { return dir_ / SaveManager::kSaveFileName; }
    // ASSERT returns only from this helper, so after a bad fixture the test is marked failed but
    // its body runs on with the store not filled.
    void PutFixtureInStore(const std::string& name) {
        auto data = SaveDataJson::Read(Fixture("save/" + name + ".json"));
        ASSERT_TRUE(data) << data.error;
        SaveManager::SetTheData(*data);
    }
    std::string StoreAsJson() const { return SaveDataJson::Write(SaveData::FromStore()); }
};

// Store -> file -> empty store, for the values of every reference file.
TEST_F(SaveManagerTest, EverySavedPropertyComesBack) {
    for (const char* name : {"first-run", "mid-game", "old-16-skins", "legacy-lists"}) {
        Informations::ResetToProcessStart();
        PutFixtureInStore(name);
        const std::string before = StoreAsJson();
        ASSERT_TRUE(SaveManager::SaveGame()) << name;
        // Without this reset the comparison would pass even if LoadGame restored nothing.
        Informations::ResetToProcessStart();
        auto result = SaveManager::LoadGame();
        ASSERT_EQ(result.status, LoadGameResult::Status::Loaded) << name << ": " << result.error;
        EXPECT_EQ(StoreAsJson(), before) << name;
    }
}

TEST_F(SaveManagerTest, DatesKeepTheirKindButGiftTimesComeBackUnspecified) {
    PutFixtureInStore("mid-game");
    // The offsets of one and two ticks keep the three dates distinct, so swapped fields show up,
    // and a file that kept whole seconds only would lose them.
    const DateTime gift = DateTime::FromParts(2026, 12, 21, 14, 5, 10, DateTime::Kind::Local);
    Informations::GetGold_LastCollectedTime = gift;
    Informations::RewardedAd_LastCollectedTime = {gift.ticks + 1, DateTime::Kind::Utc};
    Informations::QuestLastQuestGivenDate = {gift.ticks + 2, DateTime::Kind::Utc};
    ASSERT_TRUE(SaveManager::SaveGame());
    Informations::ResetToProcessStart();
    ASSERT_TRUE(SaveManager::LoadGame().ok());
    EXPECT_EQ(Informations::GetGold_LastCollectedTime,
              (DateTime{gift.ticks, DateTime::Kind::Unspecified}));
    EXPECT_EQ(Informations::RewardedAd_LastCollectedTime,
              (DateTime{gift.ticks + 1, DateTime::Kind::Unspecified}));
    EXPECT_EQ(Informations::DailyLoginLastIncreasedDate.kind, DateTime::Kind::Local);
    EXPECT_EQ(Informations::QuestLastQuestGivenDate,
              (DateTime{gift.ticks + 2, DateTime::Kind::Utc}));
}

// After loading, the store holds the very objects read, and a later save writes them.
TEST_F(SaveManagerTest, TheStoreHoldsTheObjectsRead) {
    auto data = SaveDataJson::Read(Fixture("save/mid-game.json"));
    ASSERT_TRUE(data);
    SaveManager::SetTheData(*data);
    EXPECT_EQ(Informations::DailyLoginList.get(), data->DailyLoginList.get());
    EXPECT_EQ(Informations::QuestList.get(), data->QuestList.get());
    EXPECT_EQ(Informations::BallSkinOwnedList.get(), data->BallSkinOwnedList.get());

    SaveData built = SaveData::FromStore();
    EXPECT_EQ(built.DailyLoginList.get(), Informations::DailyLoginList.get());
    EXPECT_FALSE(built.LevelList);
    EXPECT_FALSE(built.LevelBallCount);

    // Index 2 is the third record. The pointer comes from the data that was read, yet the change
    // reaches the file because the store shares the list and its records.
    std::shared_ptr<DailyLogin> day3 = (*data->DailyLoginList)[2];
    day3->collected = false;  // a view changing its record
    ASSERT_TRUE(SaveManager::SaveGame());
    Informations::ResetToProcessStart();
    ASSERT_TRUE(SaveManager::LoadGame().ok());
    EXPECT_FALSE((*Informations::DailyLoginList)[2]->collected);
}

// ok() is true for NoFile too, so a caller that needs to know whether values were read must check
// status. Loading creates no file either.
TEST_F(SaveManagerTest, NoFileLeavesTheStoreAlone) {
    Informations::TotalGold = 7;
    auto result = SaveManager::LoadGame();
    EXPECT_EQ(result.status, LoadGameResult::Status::NoFile);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(Informations::TotalGold, 7);
    EXPECT_TRUE(DataFiles().empty());
}

// The pointers are set even though the SaveData had no lists, so readers of the store can
// dereference them.
TEST_F(SaveManagerTest, AbsentListsBecomeEmptyOnes) {
    SaveData d;
    d.GameRanOnThisDeviceBefore = true;
    SaveManager::SetTheData(d);
    ASSERT_TRUE(Informations::BallSkinOwnedList && Informations::DailyLoginList &&
                Informations::QuestList);
    EXPECT_TRUE(Informations::BallSkinOwnedList->empty());
}

// Overwrites bytes in place, so the length and all later offsets stay as in the fixture. Comparing
// the old byte at `at` catches a regenerated fixture whose records have moved; only that first
// byte is compared.
std::string Patched(size_t at, uint8_t was, std::vector<uint8_t> with) {
    std::string b = StateTest::Fixture("save/mid-game.obi");
    EXPECT_EQ(static_cast<uint8_t>(b.at(at)), was) << "fixture changed at " << at;
    for (size_t i = 0; i < with.size(); ++i) b.at(at + i) = static_cast<char>(with[i]);
    return b;
}

// A damaged or foreign file is never overwritten or deleted: it is kept aside, the error
// says what was wrong and where, the store keeps its values and the next save writes anew.
TEST_F(SaveManagerTest, DamagedFilesAreKeptAsideAndReported) {
    const std::string full = Fixture("save/mid-game.obi");
    // `expected` must appear in both the returned error and the log. The cut at 0x4a0 (1184)
    // leaves 8 bytes of the record that starts at 1176: its type, four id bytes, the length byte
    // and 2 of the 36 characters. Patched numbers are little-endian: ff ff ff 7f gives a count of
    // 2147483647 and e7 03 gives id 999.
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"empty file", "", "ends inside the header"},
        {"cut inside a string record", full.substr(0, 0x4a0),
         "offset 1176 (0x498), BinaryObjectString (id 3): a string of 36 bytes"},
        {"cut after the last record", full.substr(0, full.size() - 1), "no MessageEnd"},
        {"wrong record type", Patched(0x493, 0x06, {0x42}), "unknown record type 66"},
        {"count larger than the file", Patched(0x50c + 5, 0x16, {0xff, 0xff, 0xff, 0x7f}),
         "more than the"},
        {"reference to a missing id", Patched(0x4ca + 1, 0x04, {0xe7, 0x03}), "never defines"},
        {"a list that holds itself", Patched(0x5d2 + 1, 0x07, {0x05}),
         "SaveData.DailyLoginList._items: holds a class 'System.Collections.Generic.List`1"},
        {"wrong root class", Patched(0x63, 'a', {'X'}),
         "class 'SaveDatX' at offset 86 (0x56), not a SaveData"},
        {"not a save file at all", "{\"TotalGold\": 5}", "not a serialized object stream"},
        {"far too large", std::string(SaveManager::kMaxSaveFileBytes + 1, '\0'),
         "far more than a save holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still, so a file kept by the previous case would push this one to a
        // name ending in -2.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        WriteFile(SavePath(), c.bytes);
        Informations::ResetToProcessStart();
        // Differs from the fixture's 1234, so a load that filled the store before it met the
        // damage would be noticed.
        Informations::TotalGold = 3;

        engine::LogCapture log;
        auto result = SaveManager::LoadGame();
        EXPECT_EQ(result.status, LoadGameResult::Status::Damaged);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        EXPECT_TRUE(log.Contains(c.expected, engine::LogLevel::Error));
        EXPECT_EQ(Informations::TotalGold, 3);
        EXPECT_FALSE(Informations::GameRanOnThisDeviceBefore);

        const auto kept = dir_ / "GameData.obi.damaged-20261223-081500";
        EXPECT_EQ(result.keptAs, kept.string());
        EXPECT_EQ(FileText(kept), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));

        ASSERT_TRUE(SaveManager::SaveGame());
        EXPECT_EQ(FileText(kept), c.bytes);
        EXPECT_EQ(DataFiles(), (std::vector<std::string>{"GameData.obi",
                                                         "GameData.obi.damaged-20261223-081500"}));
    }
}

// Both loads happen at the same fixed second, so the second file wants a name that is already
// taken and gets the suffix -2.
TEST_F(SaveManagerTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    engine::LogCapture log;
    WriteFile(SavePath(), "one");
    SaveManager::LoadGame();
    WriteFile(SavePath(), "two");
    auto second = SaveManager::LoadGame();
    EXPECT_EQ(second.keptAs, (dir_ / "GameData.obi.damaged-20261223-081500-2").string());
    EXPECT_EQ(FileText(dir_ / "GameData.obi.damaged-20261223-081500"), "one");
    EXPECT_EQ(FileText(second.keptAs), "two");
}

// A damaged file that cannot be moved aside is left exactly where it is, and nothing
// overwrites it for the rest of the process.
TEST_F(SaveManagerTest, ADamagedFileThatCannotBeMovedIsNeverOverwritten) {
    WriteFile(SavePath(), "not a save");
    // A hook that returns false stops AtomicFile at that step; here only the move aside fails.
    engine::AtomicFile::SetStepHookForTests(
        [](auto step) { return step != engine::AtomicFile::Step::MovingAside; });
    engine::LogCapture log;
    auto result = SaveManager::LoadGame();
    EXPECT_EQ(result.status, LoadGameResult::Status::Damaged);
    EXPECT_TRUE(result.keptAs.empty());
    EXPECT_TRUE(log.Contains("saving is off", engine::LogLevel::Error));
    // Removed before saving, so the refusal below comes from what SaveManager remembers about the
    // failed move and not from the hook.
    engine::AtomicFile::SetStepHookForTests({});

    Informations::GameRanOnThisDeviceBefore = true;
    auto saved = SaveManager::SaveGame();
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error.find("left untouched"), std::string::npos) << saved.error;
    EXPECT_EQ(FileText(SavePath()), "not a save");
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"GameData.obi"});
}

// A save interrupted between writing the new file and renaming it leaves the old one whole.
TEST_F(SaveManagerTest, AnInterruptedSaveLeavesTheOldFileLoadable) {
    // Stops the save once after the temporary file is written and once after it is flushed. Each
    // round puts the fixture back, because the one before leaves TotalGold at 5.
    for (auto step :
         {engine::AtomicFile::Step::TempWritten, engine::AtomicFile::Step::TempFlushed}) {
        PutFixtureInStore("mid-game");
        ASSERT_TRUE(SaveManager::SaveGame());
        const std::string old = FileText(SavePath());

        Informations::TotalGold = 999999;
        engine::AtomicFile::SetStepHookForTests([step](auto s) { return s != step; });
        {
            engine::LogCapture log;
            EXPECT_FALSE(SaveManager::SaveGame());
        }
        engine::AtomicFile::SetStepHookForTests({});
        EXPECT_EQ(FileText(SavePath()), old);
        // The stopped save leaves its temporary file behind. DataFiles sorts by name and a prefix
        // comes before longer names, so the save is at 0 and the leftover at 1.
        ASSERT_EQ(DataFiles().size(), 2u);
        EXPECT_EQ(DataFiles()[1].rfind("GameData.obi.tmp-", 0), 0u) << DataFiles()[1];

        // The next start clears the leftover and reads the old save.
        Informations::ResetToProcessStart();
        ASSERT_EQ(SaveManager::LoadGame().status, LoadGameResult::Status::Loaded);
        EXPECT_EQ(Informations::TotalGold, 1234);
        EXPECT_EQ(DataFiles(), std::vector<std::string>{"GameData.obi"});

        Informations::TotalGold = 5;
        ASSERT_TRUE(SaveManager::SaveGame());
        EXPECT_EQ(DataFiles(), std::vector<std::string>{"GameData.obi"});
    }
}

// A write that fails keeps the old file and the state in memory, says why, and the next
// save tries again.
TEST_F(SaveManagerTest, AFailedWriteKeepsTheOldFileAndTriesAgainNextTime) {
    PutFixtureInStore("mid-game");
    ASSERT_TRUE(SaveManager::SaveGame());
    const std::string old = FileText(SavePath());
    Informations::TotalGold = 42;
    {
        // A file-size limit makes the write fail for real, as a full disk would.
        FileSizeLimit limit(16);
        engine::LogCapture log;
        auto r = SaveManager::SaveGame();
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("cannot write"), std::string::npos) << r.error;
        EXPECT_TRUE(log.Contains("could not be saved", engine::LogLevel::Error));
    }
    EXPECT_EQ(FileText(SavePath()), old);
    EXPECT_EQ(Informations::TotalGold, 42);
    // A write that reports an error removes its own temporary file, unlike the interrupted save
    // above, whose leftover stays until the next load.
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"GameData.obi"});

    // Nothing is set again first: the 42 still in memory is what this retry has to put on disk.
    ASSERT_TRUE(SaveManager::SaveGame());
    Informations::ResetToProcessStart();
    ASSERT_TRUE(SaveManager::LoadGame().ok());
    EXPECT_EQ(Informations::TotalGold, 42);
}

}  // namespace
