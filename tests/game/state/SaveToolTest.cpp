/*
 * Runs the save tool in-process through SaveTool::Run, with string streams in place of the
 * console, and checks its exit status, output and files. "show" turns a save into JSON and "write"
 * turns JSON into a save, and the two must match the paired fixtures byte for byte. Status 1 means
 * bad input and 2 means wrong usage.
 */
#include <sstream>

#include "game/state/SaveTool.h"
#include "tests/game/state/StateTest.h"

namespace {

class SaveToolTest : public StateTest {
  protected:
    // Both streams are emptied first, so after a call they hold only what that call printed.
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return SaveTool::Run(args, out, err);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::ostringstream out, err;
};

TEST_F(SaveToolTest, ShowAndWriteEveryReferenceFile) {
    for (const char* name : {"first-run", "mid-game", "old-16-skins", "legacy-lists"}) {
        SCOPED_TRACE(name);
        // The tool needs a full path, while Fixture adds the fixture folder itself.
        const std::string fixtures = std::string(NV_TEST_FIXTURES) + "/save/";
        ASSERT_EQ(Run({"show", fixtures + name + ".obi"}), 0) << err.str();
        EXPECT_EQ(out.str(), Fixture(std::string("save/") + name + ".json"));

        ASSERT_EQ(Run({"write", fixtures + name + ".json", Path("out.obi")}), 0) << err.str();
        EXPECT_EQ(FileText(dir_ / "out.obi"), Fixture(std::string("save/") + name + ".obi"));
    }
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"out.obi"});  // no temporary file left
}

TEST_F(SaveToolTest, BadInputIsAClearErrorWithStatus1) {
    const std::string good = Fixture("save/mid-game.json");
    // Replaces the first occurrence only, which is why the goalAmount edit is reported for
    // DailyLoginList[0]. A text that is not found fails the test here, so a changed fixture cannot
    // turn a case into valid input unnoticed.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // Each case breaks one rule of the reader. The cut JSON is 17 characters long, so the error is
    // at column 18, just past its end. 4294967296 is 2^32, which would become 0 if it were cut to
    // 32 bits. The edited date is one minute away from the ticks stored beside it.
    struct Case {
        const char* name;
        std::string json;
        const char* expected;
    } cases[] = {
        {"not JSON", "{\"TotalGold\": 12,", "not valid JSON: line 1, column 18"},
        {"not an object", "[1, 2]", "must be an object"},
        {"missing member", edited("  \"TotalGold\": 1234,\n", ""), "\"TotalGold\": missing"},
        {"unknown member", edited("\"TotalGold\"", "\"TotalGlod\""),
         "\"TotalGlod\": is not a member"},
        {"wrong type", edited("\"TotalGold\": 1234", "\"TotalGold\": \"1234\""),
         "\"TotalGold\": is a string, expected a 32-bit integer"},
        {"out of range", edited("\"TotalGold\": 1234", "\"TotalGold\": 4294967296"),
         "does not fit a 32-bit"},
        {"fraction", edited("\"TotalGold\": 1234", "\"TotalGold\": 12.5"), "not an integer"},
        {"bad record", edited("\"goalAmount\": 1,", "\"goalAmount\": true,"),
         "\"DailyLoginList[0].goalAmount\": is a boolean"},
        {"bad kind", edited("\"kind\": \"Local\"", "\"kind\": \"Mars\""),
         "\"Mars\" is not Unspecified, Utc or Local"},
        {"date and ticks disagree", edited("2026-12-22T09:30:00", "2026-12-22T09:31:00"),
         "is not the date of the ticks"},
        {"negative ticks",
         edited("\"GetGold_LastCollectedTime_long\": 639334575100000000",
                "\"GetGold_LastCollectedTime_long\": -1"),
         "not a date-time tick count"},
        {"duplicate key", edited("\"TotalGold\": 1234,", "\"TotalGold\": 1234, \"TotalGold\": 1,"),
         "appears twice"},
        {"deep nesting", std::string(100, '['), "nested too deeply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir_ / "in.json", c.json);
        EXPECT_EQ(Run({"write", Path("in.json"), Path("out.obi")}), 1);
        EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
        // No case may create the output, not even partly; the folder is shared by all cases, so a
        // file from an earlier one would show here too.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.obi"));
    }

    WriteFile(dir_ / "bad.obi", Fixture("save/mid-game.obi").substr(0, 100));
    EXPECT_EQ(Run({"show", Path("bad.obi")}), 1);
    EXPECT_NE(err.str().find("not a save file: offset"), std::string::npos) << err.str();
    // A failed show prints nothing to the output stream, so a redirected result never holds half a
    // document.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(Run({"show", Path("nothing.obi")}), 1);
    EXPECT_NE(err.str().find("no such file"), std::string::npos);
    EXPECT_EQ(Run({"write", Path("nothing.json"), Path("out.obi")}), 1);
    EXPECT_EQ(Run({"show"}), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
}

}  // namespace
