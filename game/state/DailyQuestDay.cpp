/*
 * Starts the daily quest afresh on a new date. The date is stored before saving, so a second call
 * on that date changes nothing and returns false.
 */
#include "game/state/DailyQuestDay.h"

#include "game/state/Informations.h"
#include "game/state/LocalDate.h"
#include "game/state/SaveManager.h"

bool DailyQuestDay::ResetOnNewDate(engine::DateTime now) {
    if (!LocalDate::IsNewDate(Informations::QuestLastQuestGivenDate, now)) return false;
    Informations::QuestDailyCompleted = false;
    Informations::QuestDailyCollected = false;
    Informations::QuestDailyCurrentAmount = 0;
    Informations::QuestLastQuestGivenDate = now;
    SaveManager::SaveGame();
    return true;
}
