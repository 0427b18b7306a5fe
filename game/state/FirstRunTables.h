#pragma once
#include <memory>

#include "game/state/StateTypes.h"

// The daily login calendar and the quest table a device starts with, and the first-run
// values of their store properties. The start-up object's first-run set-up calls the two
// SetVariablesFirstTime_ operations, in this order.
class FirstRunTables {
  public:
    // 30 entries: "Day n", reward 100 + 10 (n - 1), goal n, none reached or taken.
    static std::shared_ptr<DailyLogins> DailyLoginCalendar();
    // 23 quests: goals 5, 10, 15, then 25 (i - 2); reward 100 + 25 i; text "<goal>\nLevels".
    static std::shared_ptr<Quests> QuestTable();

    // DailyLoginList, DailyLoginCurrentDay 0, DailyLoginDayIncreased false and
    // DailyLoginLastIncreasedDate the earliest date-time.
    static void SetVariablesFirstTime_DailyLogin();
    // QuestList, both daily quest flags false, QuestDailyCurrentAmount 0 and
    // QuestLastQuestGivenDate the earliest date-time.
    static void SetVariablesFirstTime_Quest();
};
