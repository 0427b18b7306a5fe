/*
 * Checks the record types of the store and the tables that a first run starts with. The tables are
 * put into a decoded reference save and encoded again, so a difference in an entry shows up as
 * different bytes. The last test works on the static values of Informations, and resets them
 * before and after.
 */
#include "game/state/FirstRunTables.h"
#include "game/state/SaveDataCodec.h"
#include "tests/game/state/StateTest.h"

namespace {

TEST(Records, Constructors) {
    DailyLogin empty;
    EXPECT_EQ(empty, DailyLogin(false, false, "", 0, 0, 0));
    DailyLogin day(true, false, "Day 3", 120, 2, 3);
    EXPECT_EQ(day.text, "Day 3");
    EXPECT_EQ(day.rewardAmount, 120);
    EXPECT_EQ(day.goalAmount, 3);

    // The seventh argument is currentAmount, 12 here, and the eighth is the goal of 50.
    Quest q(4, true, false, "50\nLevels", 1, 200, 12, 50);
    Quest copy(q);
    EXPECT_EQ(copy, q);
    copy.currentAmount = 50;  // the daily quest's view works on its own copy
    EXPECT_EQ(q.currentAmount, 12);
    EXPECT_EQ(Quest(), Quest(0, false, false, "", 0, 0, 0, 0));
}

// The first-run tables are those of the reference first-run file, to the byte.
TEST(Records, FirstRunTablesMatchTheReferenceFile) {
    const auto bytes = StateTest::Bytes(StateTest::Fixture("save/first-run.obi"));
    auto d = SaveDataCodec::Decode(bytes, SaveDataCodec::Legacy::Skip);
    ASSERT_TRUE(d) << d.error;
    // Only these two lists are replaced; everything else stays as decoded from the reference file.
    d->data.DailyLoginList = FirstRunTables::DailyLoginCalendar();
    d->data.QuestList = FirstRunTables::QuestTable();
    EXPECT_EQ(SaveDataCodec::Encode(d->data), bytes);

    const auto& quests = *d->data.QuestList;
    // Has to be an ASSERT, since the lines below index up to 22, the last of the 23 quests.
    ASSERT_EQ(quests.size(), 23u);
    EXPECT_EQ(quests[2]->goalAmount, 15);
    EXPECT_EQ(quests[3]->goalAmount, 25);
    EXPECT_EQ(quests[3]->rewardAmount, 175);
    EXPECT_EQ(quests[22]->text, "500\nLevels");
    EXPECT_EQ(d->data.DailyLoginList->back()->rewardAmount, 390);
}

TEST(Records, FirstRunStoreValues) {
    Informations::ResetToProcessStart();
    // Set to something other than the first-run values, so the checks below prove that the two
    // functions write them.
    Informations::DailyLoginCurrentDay = 9;
    Informations::QuestDailyCurrentAmount = 4;
    Informations::QuestLastQuestGivenDate = engine::DateTime::FromParts(2026, 5, 5);
    FirstRunTables::SetVariablesFirstTime_DailyLogin();
    FirstRunTables::SetVariablesFirstTime_Quest();
    EXPECT_EQ(Informations::DailyLoginList->size(), 30u);
    EXPECT_EQ(Informations::QuestList->size(), 23u);
    EXPECT_EQ(Informations::DailyLoginCurrentDay, 0);
    EXPECT_EQ(Informations::QuestDailyCurrentAmount, 0);
    EXPECT_EQ(Informations::QuestLastQuestGivenDate, engine::DateTime{});
    EXPECT_EQ(Informations::DailyLoginLastIncreasedDate, engine::DateTime{});
    // The store outlives this test, so the tables are not left behind for the next one.
    Informations::ResetToProcessStart();
}

}  // namespace
