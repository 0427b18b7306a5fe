/*
 * Builds the starting calendar and quest table and puts them into the store with their counters
 * and dates reset. Each call makes new objects, so entries handed out earlier are not altered.
 */
#include "game/state/FirstRunTables.h"

#include "game/state/Informations.h"

std::shared_ptr<DailyLogins> FirstRunTables::DailyLoginCalendar() {
    auto list = std::make_shared<DailyLogins>();
    // Rewards rise by 10 a day, from 100 on day 1 to 390 on day 30.
    for (int n = 1; n <= 30; ++n)
        list->push_back(std::make_shared<DailyLogin>(false, false, "Day " + std::to_string(n),
                                                     100 + 10 * (n - 1), 0, n));
    return list;
}

std::shared_ptr<Quests> FirstRunTables::QuestTable() {
    auto list = std::make_shared<Quests>();
    for (int i = 0; i < 23; ++i) {
        // Index 2 gives 15, index 3 gives 25 and the last, 22, gives 500 with a reward of 650.
        const int goal = i < 3 ? 5 * (i + 1) : 25 * (i - 2);  // 15 is followed by 25, not 20
        list->push_back(std::make_shared<Quest>(i, false, false, std::to_string(goal) + "\nLevels",
                                                1, 100 + 25 * i, 0, goal));
    }
    return list;
}

void FirstRunTables::SetVariablesFirstTime_DailyLogin() {
    Informations::DailyLoginList = DailyLoginCalendar();
    Informations::DailyLoginCurrentDay = 0;
    Informations::DailyLoginDayIncreased = false;
    Informations::DailyLoginLastIncreasedDate = {};
}

void FirstRunTables::SetVariablesFirstTime_Quest() {
    Informations::QuestList = QuestTable();
    Informations::QuestDailyCompleted = false;
    Informations::QuestDailyCollected = false;
    Informations::QuestDailyCurrentAmount = 0;
    Informations::QuestLastQuestGivenDate = {};
}
