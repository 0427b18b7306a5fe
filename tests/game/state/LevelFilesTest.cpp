/*
 * Follows level files from XML text to the loaded level and back. LevelXmlReader turns text into a
 * record, SaveManager moves the record's rows into the queue at Informations::LoadedLevel, and
 * LevelXmlWriter turns a record into text again. The loader tests write their own files into an
 * assets folder below dir_ and check the returned error, the log and what is left in the store.
 * Two kinds of failure differ there: text that does not parse keeps the previous level, while
 * parsed rows of the wrong shape empty it.
 */
#include "engine/core/Log.h"
#include "game/state/LevelXmlReader.h"
#include "game/state/LevelXmlWriter.h"
#include "tests/game/state/StateTest.h"

namespace {

using Jagged = std::vector<std::vector<int32_t>>;

// To2D accepts a jagged array only if it has at least one inner array and all of them have the
// same length. Three empty inner arrays therefore make a 3 by 0 array, while no inner arrays at
// all is refused with the same error as differing lengths.
TEST(LevelArrays, To2DAndToJaggedArray) {
    struct Case {
        const char* name;
        Jagged jagged;
        bool rectangular;
        // Compared only when the conversion succeeds; the refused cases just leave both at 0.
        size_t rows, columns;
    } cases[] = {
        {"a level row", Jagged(9, {1, 5}), true, 9, 2},
        {"one cell", {{7}}, true, 1, 1},
        {"2 by 3", {{1, 2, 3}, {4, 5, 6}}, true, 2, 3},
        {"empty inner arrays", {{}, {}, {}}, true, 3, 0},
        {"no inner arrays", {}, false, 0, 0},
        {"lengths differ", {{1, 5}, {2}, {}, {3, 116, 7}}, false, 0, 0},
        {"one longer at the end", {{1, 2}, {3, 4}, {5, 6, 7}}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = SaveManager::To2D(c.jagged);
        // Has to be an ASSERT: the lines below use the converted array, which a failed result does
        // not offer.
        ASSERT_EQ(static_cast<bool>(a), c.rectangular);
        if (!c.rectangular) {
            EXPECT_EQ(a.error, "The given jagged array is not rectangular.");
            continue;
        }
        EXPECT_EQ(a->Rows(), c.rows);
        EXPECT_EQ(a->Columns(), c.columns);
        for (size_t i = 0; i < c.rows; ++i)
            for (size_t j = 0; j < c.columns; ++j) EXPECT_EQ((*a)(i, j), c.jagged[i][j]);
        // Converting back must give the input again, including the number of empty inner arrays in
        // the 3 by 0 case.
        EXPECT_EQ(SaveData_Level::ToJaggedArray(*a), c.jagged);
    }
}

TEST(LevelFiles, ResourcePathsHaveNoLeadingZeros) {
    EXPECT_EQ(SaveManager::LevelResourcePath(1), "Levels/GameData_Levels_1");
    EXPECT_EQ(SaveManager::LevelResourcePath(10), "Levels/GameData_Levels_10");
}

// The writer gives back each reference file byte for byte from the values read out of it.
TEST(LevelFiles, WriterReproducesTheReferenceFiles) {
    // The ragged file parses and is written back like the others: the reader takes rows of uneven
    // shape, and they are refused only when the level is loaded.
    for (const char* name : {"three-rows", "empty", "ragged"}) {
        const std::string xml = StateTest::Fixture(std::string("levels/") + name + ".xml");
        auto level = LevelXmlReader::ParseLevel(xml);
        ASSERT_TRUE(level) << name << ": " << level.error;
        EXPECT_EQ(LevelXmlWriter::Write(*level), xml) << name;
    }
    // The ball counts have a record type of their own, so they take the other ParseBallCount and
    // Write pair.
    const std::string xml = StateTest::Fixture("levels/ballcount.xml");
    auto counts = LevelXmlReader::ParseBallCount(xml);
    ASSERT_TRUE(counts) << counts.error;
    EXPECT_EQ(*counts->LevelBallCount, (BallCounts{3, 14, 15, 20, 30, 105, 120, 200}));
    EXPECT_EQ(LevelXmlWriter::Write(*counts), xml);
}

// Runs the loader on files of the test's own. The assets folder points below dir_, so a level that
// a test has not put there counts as missing.
class LevelLoadTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        engine::Folders::SetAssets(dir_.string() + "/assets");
    }
    // Writes the content as given, valid or not, under the name that LevelResourcePath gives plus
    // .xml.
    void PutLevel(int n, const std::string& content) {
        WriteFile(dir_ / "assets/Levels" / ("GameData_Levels_" + std::to_string(n) + ".xml"),
                  content);
    }
};

TEST_F(LevelLoadTest, LoadsRowsInFileOrder) {
    // Levels 1 and 10 are both present with different content, so taking one for the other would
    // fail the row count below.
    PutLevel(1, Fixture("levels/empty.xml"));
    PutLevel(10, Fixture("levels/three-rows.xml"));
    ASSERT_TRUE(SaveManager::LoadLevelXML(10));
    // Refers to the queue of this load only; after the next load the test goes through
    // Informations::LoadedLevel again and does not rely on it being the same queue.
    const auto& q = *Informations::LoadedLevel;
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0][2], (std::array<int32_t, 2>{2, 15}));  // [column][kind, hit points]
    EXPECT_EQ(q[0][4], (std::array<int32_t, 2>{4, -3}));
    EXPECT_EQ(q[1][8], (std::array<int32_t, 2>{1, -3}));
    EXPECT_EQ(q[2][0], (std::array<int32_t, 2>{7, 0}));
    EXPECT_EQ(q.front()[3][1], 116);  // the first row is dequeued first

    // A level without rows converts to an empty level, which has nothing to play.
    engine::LogCapture log;
    // The three rows of level 10 are still loaded at this point, so finding the queue empty
    // afterwards shows that the refused load cleared it.
    EXPECT_FALSE(SaveManager::LoadLevelXML(1));
    EXPECT_TRUE(Informations::LoadedLevel->empty());
}

TEST_F(LevelLoadTest, ARaggedRowStopsTheLoadAndEmptiesTheLevel) {
    PutLevel(1, Fixture("levels/three-rows.xml"));
    PutLevel(2, Fixture("levels/ragged.xml"));
    // Loads a good level first, so that there are rows for the failed load to remove.
    ASSERT_TRUE(SaveManager::LoadLevelXML(1));
    engine::LogCapture log;
    auto r = SaveManager::LoadLevelXML(2);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("Levels/GameData_Levels_2"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("row 1: The given jagged array is not rectangular."), std::string::npos)
        << r.error;
    EXPECT_TRUE(
        log.Contains("The given jagged array is not rectangular.", engine::LogLevel::Error));
    // Emptying means a queue with no rows, not a null pointer; code that reads the store can count
    // on the object being there.
    ASSERT_TRUE(Informations::LoadedLevel);
    EXPECT_TRUE(Informations::LoadedLevel->empty());
}

// Missing files, broken XML, wrong roots and bad values: each a clear error naming the
// resource and the fault. A file that cannot be parsed leaves the loaded level as it was.
TEST_F(LevelLoadTest, BrokenLevelFilesGiveClearErrors) {
    // With head and tail around it, a case needs to spell out only the rows that carry its fault.
    const std::string head = "<?xml version=\"1.0\"?><SaveData_Level><SingleLevelList>";
    const std::string tail = "</SingleLevelList></SaveData_Level>";
    // Repeats one column text to build a row. A proper row has 9 columns of 2 values, so the count
    // passed here decides whether the row has the right shape.
    auto row = [](const std::string& column, int columns) {
        std::string s = "<ArrayOfArrayOfInt>";
        for (int i = 0; i < columns; ++i) s += column;
        return s + "</ArrayOfArrayOfInt>";
    };
    const std::string good = "<ArrayOfInt><int>1</int><int>3</int></ArrayOfInt>";
    // content only tells whether a file is written at all; what goes into it is text, which is why
    // the cases with a file give an empty content. Positions in the expected errors count from 1.
    // The number 4294967296 is 2 to the power of 32, beyond the 2147483647 that an int32_t cell
    // can hold.
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        std::string text;
        const char* expected;
        // False for the cases that parse but have rows of the wrong shape, such as 8 columns or 3
        // values in a column: these leave an empty level.
        bool keepsLevel;
    } cases[] = {
        {"missing", nullptr, "", "was not found", true},
        {"not XML", "", "\x01garbage", "not well-formed XML at line 1", true},
        {"unclosed", "", "<SaveData_Level>\n<SingleLevelList>\n", "not well-formed XML at line 2",
         true},
        {"wrong root", "", "<SaveData_BallCount><LevelBallCount/></SaveData_BallCount>",
         "the root element is <SaveData_BallCount>, expected <SaveData_Level>", true},
        {"two roots", "", "<SaveData_Level/><SaveData_Level/>", "more than one root", true},
        {"stray element", "", head + "<Row/>" + tail,
         "unexpected element <Row>, expected <ArrayOfArrayOfInt>", true},
        {"not a number", "",
         head + row("<ArrayOfInt><int>1</int><int>lots</int></ArrayOfInt>", 9) + tail,
         "row 1, column 1, value 2: \"lots\" is not an integer", true},
        {"too large", "",
         head + row(good, 9) +
             row("<ArrayOfInt><int>1</int><int>4294967296</int></ArrayOfInt>", 9) + tail,
         "row 2, column 1, value 2: 4294967296 does not fit", true},
        {"eight columns", "", head + row(good, 8) + tail, "row 1: 8 columns of 2 values", false},
        {"three values", "",
         head + row("<ArrayOfInt><int>1</int><int>2</int><int>3</int></ArrayOfInt>", 9) + tail,
         "row 1: 9 columns of 3 values", false},
        {"a row without columns", "", head + "<ArrayOfArrayOfInt />" + tail,
         "row 1: The given jagged array is not rectangular.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away level 4 of the previous case, then loads the three rows of level 1 again,
        // since some cases empty the store.
        std::filesystem::remove_all(dir_ / "assets");
        PutLevel(1, Fixture("levels/three-rows.xml"));
        ASSERT_TRUE(SaveManager::LoadLevelXML(1));
        if (c.content) PutLevel(4, c.text);
        engine::LogCapture log;
        auto r = SaveManager::LoadLevelXML(4);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("Levels/GameData_Levels_4"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        EXPECT_TRUE(log.Contains(c.expected, engine::LogLevel::Error));
        // The 3 rows are those of level 1, so a kept level and an emptied one cannot be confused.
        EXPECT_EQ(Informations::LoadedLevel->size(), c.keepsLevel ? 3u : 0u);
    }
}

TEST_F(LevelLoadTest, BallCounts) {
    auto path = dir_ / "assets/Levels/GameData_Levels_BallCount.xml";
    WriteFile(path, Fixture("levels/ballcount.xml"));
    // Starts from an empty list, so the eight counts can only come from the file.
    Informations::LevelBallCount = std::make_shared<BallCounts>();
    ASSERT_TRUE(SaveManager::LoadGameXML_Levels_BallCount());
    EXPECT_EQ(*Informations::LevelBallCount, (BallCounts{3, 14, 15, 20, 30, 105, 120, 200}));

    // The second text has a valid count of 4 before the wrong element. The list must still hold
    // its eight old counts afterwards, so a partly read file must not reach the store.
    const std::pair<std::string, const char*> broken[] = {
        {"<SaveData_Level/>", "the root element is <SaveData_Level>"},
        {"<SaveData_BallCount><LevelBallCount><int>4</int><long>5</long></LevelBallCount></"
         "SaveData_BallCount>",
         "unexpected element <long>"},
    };
    for (const auto& [text, expected] : broken) {
        WriteFile(path, text);
        engine::LogCapture log;
        auto r = SaveManager::LoadGameXML_Levels_BallCount();
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("Levels/GameData_Levels_BallCount"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(expected), std::string::npos) << r.error;
        EXPECT_EQ(Informations::LevelBallCount->size(), 8u);  // left as it was
    }
    std::filesystem::remove(path);
    engine::LogCapture log;
    // With the file removed, the load fails and the log names the resource.
    EXPECT_FALSE(SaveManager::LoadGameXML_Levels_BallCount());
    EXPECT_TRUE(log.Contains("Levels/GameData_Levels_BallCount was not found"));
}

// Building the records for writing: rows of SingleLevelToSave in order, the store's queue
// unchanged; the ball-count record shares the store's list.
TEST_F(LevelLoadTest, RecordsBuiltFromTheStore) {
    Informations::SingleLevelToSave = std::make_shared<LevelQueue>();
    LevelRow a{}, b{};
    a[0] = {2, 15};
    // The rows use the first and the last column, with different values, so swapped rows or
    // shifted columns would show. The other cells stay 0.
    b[8] = {1, 116};
    Informations::SingleLevelToSave->push_back(a);
    Informations::SingleLevelToSave->push_back(b);
    SaveData_Level level = SaveData_Level::FromStore();
    ASSERT_EQ(level.SingleLevelList.size(), 2u);
    EXPECT_EQ(level.SingleLevelList[0][0], (std::vector<int32_t>{2, 15}));
    EXPECT_EQ(level.SingleLevelList[1][8], (std::vector<int32_t>{1, 116}));
    EXPECT_EQ(Informations::SingleLevelToSave->size(), 2u);

    // Sends the record through text and back into the store, which must end up with the same rows
    // that it was built from.
    auto again = LevelXmlReader::ParseLevel(LevelXmlWriter::Write(level));
    ASSERT_TRUE(again);
    ASSERT_TRUE(SaveManager::SetTheData_Level_Separate(*again));
    // Compares the rows themselves, not the pointers.
    EXPECT_EQ(*Informations::LoadedLevel, *Informations::SingleLevelToSave);

    Informations::LevelBallCount = std::make_shared<BallCounts>(BallCounts{20});
    // Compares addresses, because a copy with equal contents would pass a comparison of values.
    EXPECT_EQ(SaveData_BallCount::FromStore().LevelBallCount.get(),
              Informations::LevelBallCount.get());
}

}  // namespace
